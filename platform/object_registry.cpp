#include "platform/object_registry.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/object_scope.h"
#include "platform/spin_lock.h"

namespace qor {

namespace {

// A reference is generation << kIndexBits | index, with generation 1..kMaxGeneration, so
// every reference is positive, below 2^31 and never 0. Freeing an object advances its
// slot's generation; a slot whose generations are used up is retired for a while, so no
// number recurs until a slot has served kMaxGeneration * (kRetiredSlots + 1) objects.
constexpr int kIndexBits = 23;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxSlots = 1u << kIndexBits;
constexpr uint32_t kMaxGeneration = (1u << (31 - kIndexBits)) - 1;
constexpr uint32_t kNoSlot = UINT32_MAX;
// Retired slots waiting before they serve again: this bounds the table at the peak number of
// live objects plus this many slots.
constexpr size_t kRetiredSlots = 1024;

struct Slot {
  TObject* object = nullptr;
  uint64_t serial = 0;          // of the current occupant; 0 when free
  uint32_t generation = 0;      // of the current or, when free, the next occupant
  uint32_t nextFree = kNoSlot;
};

// The retired slots, oldest first, in a ring of fixed size allocated once.
class RetiredSlots {
 public:
  // Appends a slot; when the ring is full, its oldest slot leaves first, to revive.
  template <class Revive>
  void Push(uint32_t index, Revive revive) {
    if (ring_.empty()) ring_.resize(kRetiredSlots);
    if (count_ == kRetiredSlots) {
      revive(ring_[head_]);
      head_ = (head_ + 1) % kRetiredSlots;
      --count_;
    }
    ring_[(head_ + count_) % kRetiredSlots] = index;
    ++count_;
  }
  // Hands every slot to revive and empties the ring.
  template <class Revive>
  void TakeAll(Revive revive) {
    for (size_t i = 0; i < count_; ++i) revive(ring_[(head_ + i) % kRetiredSlots]);
    head_ = 0;
    count_ = 0;
  }
  bool Empty() const noexcept { return count_ == 0; }

 private:
  std::vector<uint32_t> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

class HandleTable {
 public:
  int32_t Add(TObject* object) {
    const uint32_t index = TakeSlot();
    Slot& slot = slots_[index];
    slot.object = object;
    slot.serial = ++lastSerial_;
    ++live_;
    return static_cast<int32_t>(slot.generation << kIndexBits | index);
  }

  void Remove(int32_t ref) noexcept {
    const uint32_t index = static_cast<uint32_t>(ref) & kIndexMask;
    Slot& slot = slots_[index];
    slot.object = nullptr;
    slot.serial = 0;
    --live_;
    if (slot.generation < kMaxGeneration) {
      ++slot.generation;
      PushFree(index);
      return;
    }
    retired_.Push(index, [this](uint32_t oldest) { Revive(oldest); });
  }

  const Slot* Find(int64_t ref) const noexcept {
    if (ref <= 0 || ref > INT32_MAX) return nullptr;
    const uint32_t bits = static_cast<uint32_t>(ref);
    const uint32_t index = bits & kIndexMask;
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (slot.object == nullptr || slot.generation != bits >> kIndexBits) return nullptr;
    return &slot;
  }

  int Live() const noexcept { return live_; }

 private:
  uint32_t TakeSlot() {
    if (freeHead_ == kNoSlot) {
      if (slots_.size() < kMaxSlots) {
        slots_.push_back(Slot{nullptr, 0, 1, kNoSlot});
        return static_cast<uint32_t>(slots_.size() - 1);
      }
      if (retired_.Empty()) throw EOutOfMemory("Too many objects");
      retired_.TakeAll([this](uint32_t index) { Revive(index); });
    }
    const uint32_t index = freeHead_;
    freeHead_ = slots_[index].nextFree;
    return index;
  }

  void Revive(uint32_t index) noexcept {
    slots_[index].generation = 1;
    PushFree(index);
  }

  void PushFree(uint32_t index) noexcept {
    slots_[index].nextFree = freeHead_;
    freeHead_ = index;
  }

  std::vector<Slot> slots_;
  RetiredSlots retired_;
  uint32_t freeHead_ = kNoSlot;
  uint64_t lastSerial_ = 0;
  int live_ = 0;
};

// Guards the table and the pointer to it: objects live on any thread.
constinit TSpinLock tableLock;
// Made by the first object. Once the class library's use has ended it is freed as soon as
// no object is left, so objects freed during exit, in any order, still unregister safely.
HandleTable* handleTable = nullptr;
bool useEnded = false;
// Every live object, registered or not.
constinit std::atomic<int> liveObjects{0};

void FreeTableWhenEmpty() noexcept {
  if (handleTable != nullptr && handleTable->Live() == 0) {
    delete handleTable;
    handleTable = nullptr;
  }
}

// The object of a live reference, with its serial; null when the number is no live object's.
TObject* FindLive(int64_t ref, uint64_t* serial = nullptr) noexcept {
  std::lock_guard<TSpinLock> hold(tableLock);
  const Slot* slot = handleTable != nullptr ? handleTable->Find(ref) : nullptr;
  if (slot == nullptr) return nullptr;
  if (serial != nullptr) *serial = slot->serial;
  return slot->object;
}

// The object of a reference the current script may use; null otherwise.
TObject* FindReachable(int64_t ref) noexcept {
  uint64_t serial = 0;
  TObject* object = FindLive(ref, &serial);
  if (object == nullptr) return nullptr;
  const TObjectScope* scope = CurrentObjectScope();
  if (scope != nullptr && !scope->Reaches(ref, serial)) return nullptr;
  return object;
}

}  // namespace

int64_t ObjectToRef(const TObject* object) {
  if (object == nullptr) return 0;
  if (TObjectScope* scope = CurrentObjectScope()) scope->Admit(*object);
  return object->Ref();
}

TObject* TryRefToObject(int64_t ref) noexcept { return FindReachable(ref); }

TObject* RefToObject(int64_t ref) {
  if (ref == 0) return nullptr;
  TObject* object = FindReachable(ref);
  if (object == nullptr) throw EAccessViolation("Invalid object reference");
  return object;
}

bool IsObjectRef(int64_t ref) noexcept { return FindReachable(ref) != nullptr; }

int LiveObjectCount() noexcept { return liveObjects.load(std::memory_order_relaxed); }

namespace object_registry_detail {

int32_t Register(TObject* object) {
  std::lock_guard<TSpinLock> hold(tableLock);
  if (handleTable == nullptr) handleTable = new HandleTable;
  return handleTable->Add(object);
}

void Unregister(int32_t ref) noexcept {
  std::lock_guard<TSpinLock> hold(tableLock);
  handleTable->Remove(ref);
  if (useEnded) FreeTableWhenEmpty();
}

void Born() noexcept { liveObjects.fetch_add(1, std::memory_order_relaxed); }

void Died() noexcept { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

uint64_t SerialOf(int64_t ref) noexcept {
  uint64_t serial = 0;
  FindLive(ref, &serial);
  return serial;
}

void EndOfUse() noexcept {
  std::lock_guard<TSpinLock> hold(tableLock);
  useEnded = true;
  FreeTableWhenEmpty();
}

}  // namespace object_registry_detail

}  // namespace qor
