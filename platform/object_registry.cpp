#include "platform/object_registry.h"

#include <new>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/thread_lock.h"

namespace qor {

namespace {

// A reference is generation << kIndexBits | index, with generation 1..kMaxGeneration, so
// every reference is positive, below 2^31 and never 0. Freeing an object advances its
// slot's generation; a slot whose generations are used up is retired instead, so no number
// is handed out twice until 2^31 objects have been created.
constexpr int kIndexBits = 23;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxSlots = 1u << kIndexBits;
constexpr uint32_t kMaxGeneration = (1u << (31 - kIndexBits)) - 1;
constexpr uint32_t kNoSlot = UINT32_MAX;

struct Slot {
    TObject* object = nullptr;
    uint32_t generation = 0;     // of the current or, when free, the next occupant
    uint32_t nextFree = kNoSlot;
};

class HandleTable {
public:
    int32_t Add(TObject* object) {
        const uint32_t index = TakeSlot();
        Slot& slot = slots_[index];
        slot.object = object;
        ++live_;
        return static_cast<int32_t>(slot.generation << kIndexBits | index);
    }

    void Remove(int32_t ref) noexcept {
        const uint32_t index = static_cast<uint32_t>(ref) & kIndexMask;
        Slot& slot = slots_[index];
        slot.object = nullptr;
        --live_;
        if (slot.generation == kMaxGeneration) {
            retired_.push_back(index);
            return;
        }
        ++slot.generation;
        PushFree(index);
    }

    TObject* Find(int64_t ref) const noexcept {
        if (ref <= 0 || ref > INT32_MAX) return nullptr;
        const uint32_t bits = static_cast<uint32_t>(ref);
        const uint32_t index = bits & kIndexMask;
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        if (slot.object == nullptr || slot.generation != bits >> kIndexBits) return nullptr;
        return slot.object;
    }

    int Live() const noexcept { return live_; }

private:
    uint32_t TakeSlot() {
        if (freeHead_ == kNoSlot) {
            if (slots_.size() < kMaxSlots) {
                slots_.push_back(Slot{nullptr, 1, kNoSlot});
                return static_cast<uint32_t>(slots_.size() - 1);
            }
            RecycleRetired();
        }
        const uint32_t index = freeHead_;
        freeHead_ = slots_[index].nextFree;
        return index;
    }

    void PushFree(uint32_t index) noexcept {
        slots_[index].nextFree = freeHead_;
        freeHead_ = index;
    }

    // Only when every index is taken or retired: numbers of long-dead objects may then recur.
    void RecycleRetired() {
        if (retired_.empty()) throw EOutOfMemory("Too many objects");
        for (uint32_t index : retired_) {
            slots_[index].generation = 1;
            PushFree(index);
        }
        retired_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> retired_;
    uint32_t freeHead_ = kNoSlot;
    int live_ = 0;
};

// Made by the first object. Once the class library's use has ended it is freed as soon as
// no object is left, so objects freed during exit, in any order, still unregister safely.
HandleTable* handleTable = nullptr;
bool useEnded = false;

HandleTable& Table() {
    if (handleTable == nullptr) handleTable = new HandleTable;
    return *handleTable;
}

void FreeTableWhenEmpty() noexcept {
    if (handleTable != nullptr && handleTable->Live() == 0) {
        delete handleTable;
        handleTable = nullptr;
    }
}

// Objects are made and freed on any thread. Never destroyed, like the table's use.
RecursiveLock& TableLock() {
    alignas(RecursiveLock) static unsigned char storage[sizeof(RecursiveLock)];
    static RecursiveLock* const lock = ::new (static_cast<void*>(storage)) RecursiveLock();
    return *lock;
}

TObject* Find(int64_t ref) noexcept {
    LockHolder hold(TableLock());
    return handleTable != nullptr ? handleTable->Find(ref) : nullptr;
}

}  // namespace

int64_t ObjectToRef(const TObject* object) noexcept {
    return object == nullptr ? 0 : object->Ref();
}

TObject* TryRefToObject(int64_t ref) noexcept { return Find(ref); }

TObject* RefToObject(int64_t ref) {
    if (ref == 0) return nullptr;
    TObject* object = Find(ref);
    if (object == nullptr) throw EAccessViolation("Invalid object reference");
    return object;
}

bool IsObjectRef(int64_t ref) noexcept { return Find(ref) != nullptr; }

int LiveObjectCount() noexcept {
    LockHolder hold(TableLock());
    return handleTable != nullptr ? handleTable->Live() : 0;
}

namespace object_registry_detail {

int32_t Register(TObject* object) {
    LockHolder hold(TableLock());
    return Table().Add(object);
}

void Unregister(int32_t ref) noexcept {
    LockHolder hold(TableLock());
    handleTable->Remove(ref);
    if (useEnded) FreeTableWhenEmpty();
}

void EndOfUse() noexcept {
    LockHolder hold(TableLock());
    useEnded = true;
    FreeTableWhenEmpty();
}

}  // namespace object_registry_detail

}  // namespace qor
