/*
 * Counts bytes against a limit and switches the thread's current budget for a scope; nested scopes
 * must end in reverse order.
 */
#include "platform/memory_budget.h"

#include "platform/exceptions.h"

namespace qor {

uint32_t MemoryBudget::Charge(size_t bytes) {
  const uint32_t charged = bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
  // Reaching the limit exactly passes: with 90 used of 100, 10 is charged and 11 throws.
  if (used_ + static_cast<int64_t>(charged) > limit_) throw EOutOfMemory(kMsgOutOfMemory);
  used_ += charged;
  return charged;
}

MemoryBudgetScope::MemoryBudgetScope(MemoryBudget* budget) noexcept
    : previous_(CurrentMemoryBudget()), installed_(budget != nullptr) {
  if (installed_) SetCurrentMemoryBudget(budget);
}

MemoryBudgetScope::~MemoryBudgetScope() {
  if (installed_) SetCurrentMemoryBudget(previous_);
}

}  // namespace qor
