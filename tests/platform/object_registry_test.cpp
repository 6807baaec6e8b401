/*
 * Tests the integers that stand for objects: the number of a live object leads back to it, zero
 * stands for null, and the number of a freed object is refused. RefToObject raises
 * EAccessViolation on a bad number where TryRefToObject returns null, and both must agree on which
 * numbers are bad. Some tests repeat this with several threads making, asking and freeing at once.
 * The scope tests make a TObjectScope current through TObjectScopeUse, after which a lookup also
 * depends on what that scope or its parent admitted.
 */
#include "platform/object_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/object_scope.h"
#include "tests/support/test_thread.h"

namespace qor {
namespace {

// Zero is excluded because it is the number of null. The upper bound lets a caller narrow the
// number to int32_t without loss.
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
    // The number is a plain integer, so it outlives the object and can still be looked up after
    // the free.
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
    // ref + 2^32 has the same low 32 bits as ref, so a lookup that cut its argument to 32 bits
    // would find the live object by mistake. The last two values differ from ref by 2^30 and 2^23,
    // and the negative ones check that the sign is not dropped.
    const int64_t made[] = {-1, -ref, 1, 2, 12345, INT32_MAX, int64_t{INT32_MAX} + 1, INT64_MAX, INT64_MIN,
                            ref + (int64_t{1} << 32), ref ^ (int64_t{1} << 30), ref + (int64_t{1} << 23)};
    for (int64_t n : made) {
        // A small value such as 1 or 2 may happen to be the live object's own number, which is
        // rightly accepted.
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
    // Assignment must leave the target's identity alone: it stays reachable under a number that
    // leads to it and not to the source.
    copy = original;
    EXPECT_NE(copy.Ref(), original.Ref());
    EXPECT_EQ(RefToObject(copy.Ref()), &copy);
}

TEST(ObjectRef, ManyObjects) {
    // Counts are compared with this starting value, since objects made outside the test may be
    // alive too.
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
    // Frees the 50000 objects at even positions and leaves null pointers there. Those at odd
    // positions must still resolve, so a free may not disturb other entries.
    for (size_t i = 0; i < objects.size(); i += 2) {
        freed.push_back(objects[i]->Ref());
        objects[i].reset();
    }
    for (int64_t ref : freed) ASSERT_EQ(TryRefToObject(ref), nullptr);
    for (size_t i = 1; i < objects.size(); i += 2) ASSERT_EQ(RefToObject(objects[i]->Ref()), objects[i].get());
    // New objects reuse the freed slots under new numbers.
    for (int i = 0; i < 50000; ++i) {
        auto object = std::make_unique<TObject>();
        // refs still holds the numbers of the freed objects, so the insert fails if one of them is
        // handed out again. After the loop it holds 150000 distinct numbers.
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
    // The set starts with the stale number, so its return would fail the insert too. Uniqueness is
    // checked over 2000 objects only: numbers do come back in the long run, which
    // AFreedObjectsNumberReachesNoLaterObject relies on.
    std::set<int64_t> seen{stale};
    for (int i = 0; i < 2000; ++i) {
        TObject churn;
        ASSERT_TRUE(seen.insert(churn.Ref()).second) << "reference reused after " << i << " objects";
        ASSERT_EQ(TryRefToObject(stale), nullptr);
    }
}

// Threads that make, look up and free objects at the same time: every thread finds its own
// objects and no freed one, and the count comes back.
TEST(ObjectRef, ObjectsComeAndGoOnSeveralThreadsAtOnce) {
    const int before = LiveObjectCount();
    constexpr int kThreads = 4;
    // Each thread writes only its own element, so the counters need no lock. They are read after
    // the threads are joined.
    int wrong[kThreads] = {};
    std::vector<std::unique_ptr<testing::TestThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the thread runs. wrong is
        // captured by reference and must outlive the threads.
        threads.push_back(std::make_unique<testing::TestThread>([&wrong, t] {
            std::vector<std::unique_ptr<TObject>> mine;
            std::vector<int64_t> freed;
            for (int round = 0; round < 2000; ++round) {
                for (int i = 0; i < 8; ++i) mine.push_back(std::make_unique<TObject>());
                for (const auto& object : mine)
                    if (TryRefToObject(object->Ref()) != object.get()) ++wrong[t];
                // Each round makes 8 objects and frees 6, so a thread keeps 2 more per round and
                // ends with 4000. They go when the thread's function returns, before the final
                // count.
                for (int i = 0; i < 6; ++i) {
                    freed.push_back(mine.back()->Ref());
                    mine.pop_back();
                }
                // Looks at the 16 latest freed numbers at most. The size is tested before
                // subtracting because size_t would wrap: after round one it is 6 and the start is
                // 0, after round three it is 18 and the start is 2.
                for (size_t i = freed.size() > 16 ? freed.size() - 16 : 0; i < freed.size(); ++i)
                    if (TryRefToObject(freed[i]) != nullptr) ++wrong[t];
            }
        }));
    }
    for (auto& thread : threads) thread->Join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
    EXPECT_EQ(LiveObjectCount(), before);
}

// An object takes its number when first asked; threads asking at once for the number of the
// same new objects all get the one number, which reaches the object.
TEST(ObjectRef, ThreadsAskingAtOnceShareTheFirstNumber) {
    constexpr int kThreads = 4;
    constexpr int kObjects = 20000;
    std::vector<std::unique_ptr<TObject>> objects;
    // Ref() is not called here, so the first request for each number happens in the threads below,
    // where they compete for it.
    for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<TObject>());
    std::vector<int64_t> seen[kThreads];
    std::vector<std::unique_ptr<testing::TestThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(std::make_unique<testing::TestThread>([&objects, &seen, t] {
            for (const auto& object : objects) seen[t].push_back(object->Ref());
        }));
    }
    for (auto& thread : threads) thread->Join();
    std::set<int64_t> distinct;
    for (int i = 0; i < kObjects; ++i) {
        for (int t = 1; t < kThreads; ++t) ASSERT_EQ(seen[t][i], seen[0][i]) << "object " << i;
        ASSERT_EQ(RefToObject(seen[0][i]), objects[i].get());
        distinct.insert(seen[0][i]);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kObjects));
}

// With a scope current, only what it admitted is reached; ObjectToRef admits; the host side
// (no scope) reaches every live object.
TEST(ObjectScope, ReachesOnlyWhatItAdmitted) {
    TObject given;
    TObject other;
    TObject viaParent;
    TObjectScope parent;
    TObjectScope scope;
    // A lookup that fails in scope goes on to its parent, which is how viaParent is reached below.
    scope.Parent = &parent;
    parent.Admit(viaParent);
    {
        TObjectScopeUse use(&scope);
        // Calling Ref() does not admit an object; ObjectToRef does, so given is refused here and
        // found two steps later.
        EXPECT_EQ(TryRefToObject(given.Ref()), nullptr);
        EXPECT_THROW(RefToObject(other.Ref()), EAccessViolation);
        EXPECT_EQ(ObjectToRef(&given), given.Ref());
        EXPECT_EQ(RefToObject(given.Ref()), &given);
        EXPECT_EQ(RefToObject(viaParent.Ref()), &viaParent);
        EXPECT_EQ(TryRefToObject(other.Ref()), nullptr);
        {
            // A null scope lifts the restriction for this block only. When it ends, the outer
            // scope is current again and other is refused once more.
            TObjectScopeUse hostSide(nullptr);
            EXPECT_EQ(TryRefToObject(other.Ref()), &other);
        }
        EXPECT_EQ(TryRefToObject(other.Ref()), nullptr);
    }
    EXPECT_EQ(TryRefToObject(other.Ref()), &other);
}

// A number admitted for an object that was freed does not reach the object that takes its
// slot later, however often the slot is reused.
TEST(ObjectScope, AFreedObjectsNumberReachesNoLaterObject) {
    TObjectScope scope;
    int64_t ref;
    {
        TObject first;
        scope.Admit(first);
        ref = first.Ref();
    }
    TObjectScopeUse use(&scope);
    bool recurred = false;
    for (int i = 0; i < 2000000 && !recurred; ++i) {
        TObject churn;
        // Runs until a new object gets the number of the freed one. That object is alive and the
        // number was admitted, yet the lookup must fail, so the scope has to remember more than
        // the bare number.
        if (churn.Ref() != ref) continue;
        recurred = true;
        EXPECT_EQ(TryRefToObject(ref), nullptr) << "after " << i << " objects";
    }
    EXPECT_TRUE(recurred) << "the number never came back: nothing was checked";
}

TEST(ObjectScope, RegisteredObjectsAndTheHolderAreNotFreed) {
    TComponent session;
    TComponent owner;
    TObject registered;
    TObject created;
    TObjectScope scope(&session);
    // The second argument marks the object as registered, which makes MayFree refuse it; created
    // is admitted without it and may be freed.
    scope.Admit(registered, true);
    scope.Admit(created);
    EXPECT_FALSE(scope.MayFree(registered));
    EXPECT_FALSE(scope.MayFree(session));
    EXPECT_TRUE(scope.MayFree(created));
    // The owner of the holder would free it too.
    TComponent* inner = new TComponent(&owner);
    TObjectScope innerScope(inner);
    EXPECT_FALSE(innerScope.MayFree(owner));
    // created was never admitted to innerScope, so MayFree does not require admission.
    EXPECT_TRUE(innerScope.MayFree(created));
}

}  // namespace
}  // namespace qor
