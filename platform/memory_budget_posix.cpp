#include "platform/memory_budget.h"

namespace qor {

namespace {

// A plain pointer, constant-initialised: no constructor or destructor runs per thread.
constinit thread_local MemoryBudget* tCurrent = nullptr;

}  // namespace

MemoryBudget* CurrentMemoryBudget() noexcept {
  return tCurrent;
}

void SetCurrentMemoryBudget(MemoryBudget* budget) noexcept {
  tCurrent = budget;
}

}  // namespace qor
