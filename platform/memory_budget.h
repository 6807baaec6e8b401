#pragma once
// The memory that script values may take: a budget of bytes for the strings, arrays and
// objects allocated while it is the thread's current budget. Each payload remembers what it
// was charged and gives exactly that back when it is freed, whichever budget is current then.

#include <cstddef>
#include <cstdint>

namespace qor {

class MemoryBudget {
 public:
  // limit: the bytes that may be held at once (counted from Reset); above 0.
  explicit MemoryBudget(int64_t limit = 0) noexcept : limit_(limit) {}

  void SetLimit(int64_t limit) noexcept { limit_ = limit; }
  int64_t Limit() const noexcept { return limit_; }
  int64_t Used() const noexcept { return used_; }
  void Reset() noexcept { used_ = 0; }

  // Counts bytes about to be allocated; raises EOutOfMemory "Out of memory" (counting
  // nothing) when they would pass the limit. Returns what was charged, at most UINT32_MAX.
  uint32_t Charge(size_t bytes);
  void Release(uint32_t charged) noexcept { used_ -= charged; }

 private:
  int64_t limit_;
  int64_t used_ = 0;
};

// The budget allocations on this thread are charged to; null: nothing is counted. (A
// per-thread slot: thread_local elsewhere, a TLS index of the system's on Windows, so that
// no emulated thread-local storage with its clean-up is needed there.)
MemoryBudget* CurrentMemoryBudget() noexcept;
void SetCurrentMemoryBudget(MemoryBudget* budget) noexcept;

// Charges the current budget, if any; 0 when there is none.
inline uint32_t ChargeScriptMemory(size_t bytes) {
  MemoryBudget* budget = CurrentMemoryBudget();
  return budget != nullptr ? budget->Charge(bytes) : 0;
}
// Gives back a charge to the current budget (a charge made under another budget still
// leaves this one's count: the counts are what a run added, less what it freed).
inline void ReleaseScriptMemory(uint32_t charged) noexcept {
  if (charged == 0) return;
  if (MemoryBudget* budget = CurrentMemoryBudget()) budget->Release(charged);
}

// Makes a budget the current one for its lifetime (null keeps the current one), then
// restores the previous one.
class MemoryBudgetScope {
 public:
  explicit MemoryBudgetScope(MemoryBudget* budget) noexcept;
  ~MemoryBudgetScope();
  MemoryBudgetScope(const MemoryBudgetScope&) = delete;
  MemoryBudgetScope& operator=(const MemoryBudgetScope&) = delete;

 private:
  MemoryBudget* previous_;
  bool installed_;
};

}  // namespace qor
