#include <windows.h>

#include <atomic>

#include "platform/memory_budget.h"

namespace qor {

namespace {

// The TLS index, taken on first use and given back when the module unloads; constant
// initialised, so it is sound before and after the module's other statics.
std::atomic<DWORD> gIndex{TLS_OUT_OF_INDEXES};
std::atomic<bool> gReleased{false};

DWORD Index() noexcept {
  DWORD index = gIndex.load(std::memory_order_acquire);
  if (index != TLS_OUT_OF_INDEXES || gReleased.load(std::memory_order_acquire)) return index;
  const DWORD taken = TlsAlloc();
  if (taken == TLS_OUT_OF_INDEXES) return taken;
  if (gIndex.compare_exchange_strong(index, taken, std::memory_order_acq_rel)) return taken;
  TlsFree(taken);  // another thread was first
  return index;
}

struct IndexRelease {
  ~IndexRelease() {
    gReleased.store(true, std::memory_order_release);
    const DWORD index = gIndex.exchange(TLS_OUT_OF_INDEXES, std::memory_order_acq_rel);
    if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
  }
};
const IndexRelease gIndexRelease;

}  // namespace

// TlsGetValue clears the thread's last error: it is kept for the caller's caller.
MemoryBudget* CurrentMemoryBudget() noexcept {
  const DWORD index = Index();
  if (index == TLS_OUT_OF_INDEXES) return nullptr;
  const DWORD lastError = GetLastError();
  auto* budget = static_cast<MemoryBudget*>(TlsGetValue(index));
  SetLastError(lastError);
  return budget;
}

void SetCurrentMemoryBudget(MemoryBudget* budget) noexcept {
  const DWORD index = Index();
  if (index != TLS_OUT_OF_INDEXES) TlsSetValue(index, budget);
}

}  // namespace qor
