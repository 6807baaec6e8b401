#include "platform/object_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"

namespace qor {
namespace {

bool FitsInteger(int64_t ref) { return ref > 0 && ref <= INT32_MAX; }

TEST(ObjectRef, NullIsZero) {
    EXPECT_EQ(ObjectToRef(nullptr), 0);
    EXPECT_EQ(RefToObject(0), nullptr);
    EXPECT_EQ(TryRefToObject(0), nullptr);
    EXPECT_FALSE(IsObjectRef(0));
}

TEST(ObjectRef, LiveObjectRoundTripsThroughA32BitInteger) {
    auto object = std::make_unique<TComponent>();
    const int64_t ref = ObjectToRef(object.get());
    ASSERT_TRUE(FitsInteger(ref));
    EXPECT_EQ(ref, object->Ref());
    const int32_t asInteger = static_cast<int32_t>(ref);
    EXPECT_EQ(RefToObject(asInteger), object.get());
    EXPECT_TRUE(IsObjectRef(asInteger));
}

TEST(ObjectRef, FreedObjectIsRefused) {
    auto object = std::make_unique<TObject>();
    const int64_t ref = ObjectToRef(object.get());
    object.reset();
    EXPECT_FALSE(IsObjectRef(ref));
    EXPECT_EQ(TryRefToObject(ref), nullptr);
    try {
        RefToObject(ref);
        FAIL() << "stale reference accepted";
    } catch (const EAccessViolation& e) {
        EXPECT_EQ(e.Message(), "Invalid object reference");
    }
    // The slot's next occupant does not revive the old number.
    TObject next;
    EXPECT_NE(ObjectToRef(&next), ref);
    EXPECT_EQ(TryRefToObject(ref), nullptr);
    EXPECT_EQ(RefToObject(ObjectToRef(&next)), &next);
}

TEST(ObjectRef, MadeUpNumbersAreRefused) {
    TObject live;
    const int64_t ref = ObjectToRef(&live);
    const int64_t made[] = {-1, -ref, 1, 2, 12345, INT32_MAX, int64_t{INT32_MAX} + 1, INT64_MAX, INT64_MIN,
                            ref + (int64_t{1} << 32), ref ^ (int64_t{1} << 30), ref + (int64_t{1} << 23)};
    for (int64_t n : made) {
        if (n == ref) continue;
        EXPECT_EQ(TryRefToObject(n), nullptr) << n;
        EXPECT_THROW(RefToObject(n), EAccessViolation) << n;
    }
    EXPECT_EQ(RefToObject(ref), &live);
}

TEST(ObjectRef, CopyGetsAReferenceOfItsOwn) {
    TObject original;
    TObject copy(original);
    EXPECT_NE(copy.Ref(), original.Ref());
    copy = original;
    EXPECT_NE(copy.Ref(), original.Ref());
    EXPECT_EQ(RefToObject(copy.Ref()), &copy);
}

TEST(ObjectRef, ManyObjects) {
    const int before = LiveObjectCount();
    std::vector<std::unique_ptr<TObject>> objects;
    std::set<int64_t> refs;
    for (int i = 0; i < 100000; ++i) {
        objects.push_back(std::make_unique<TObject>());
        const int64_t ref = objects.back()->Ref();
        ASSERT_TRUE(FitsInteger(ref));
        ASSERT_TRUE(refs.insert(ref).second) << "reference handed out twice: " << ref;
    }
    EXPECT_EQ(LiveObjectCount(), before + 100000);
    std::vector<int64_t> freed;
    for (size_t i = 0; i < objects.size(); i += 2) {
        freed.push_back(objects[i]->Ref());
        objects[i].reset();
    }
    for (int64_t ref : freed) ASSERT_EQ(TryRefToObject(ref), nullptr);
    for (size_t i = 1; i < objects.size(); i += 2) ASSERT_EQ(RefToObject(objects[i]->Ref()), objects[i].get());
    // New objects reuse the freed slots under new numbers.
    for (int i = 0; i < 50000; ++i) {
        auto object = std::make_unique<TObject>();
        ASSERT_TRUE(refs.insert(object->Ref()).second);
        objects.push_back(std::move(object));
    }
    for (int64_t ref : freed) ASSERT_EQ(TryRefToObject(ref), nullptr);
    objects.clear();
    EXPECT_EQ(LiveObjectCount(), before);
}

TEST(ObjectRef, StaleNumberStaysInvalidWhileASlotIsReusedOverAndOver) {
    int64_t stale;
    {
        TObject first;
        stale = first.Ref();
    }
    std::set<int64_t> seen{stale};
    for (int i = 0; i < 2000; ++i) {
        TObject churn;
        ASSERT_TRUE(seen.insert(churn.Ref()).second) << "reference reused after " << i << " objects";
        ASSERT_EQ(TryRefToObject(stale), nullptr);
    }
}

}  // namespace
}  // namespace qor
