#include "platform/memory_budget.h"

#include "platform/exceptions.h"

namespace qor {

namespace {

// A plain pointer, constant-initialised: no constructor or destructor runs per thread.
constinit thread_local MemoryBudget* tCurrentBudget = nullptr;

}  // namespace

uint32_t MemoryBudget::Charge(size_t bytes) {
  const uint32_t charged = bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
  if (used_ + static_cast<int64_t>(charged) > limit_) throw EOutOfMemory(kMsgOutOfMemory);
  used_ += charged;
  return charged;
}

MemoryBudget* CurrentMemoryBudget() noexcept { return tCurrentBudget; }

MemoryBudgetScope::MemoryBudgetScope(MemoryBudget* budget) noexcept
    : previous_(tCurrentBudget), installed_(budget != nullptr) {
  if (installed_) tCurrentBudget = budget;
}

MemoryBudgetScope::~MemoryBudgetScope() {
  if (installed_) tCurrentBudget = previous_;
}

}  // namespace qor
