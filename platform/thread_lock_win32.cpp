#include <windows.h>

#include "platform/thread_lock.h"

namespace qor {

namespace {

CRITICAL_SECTION* Section(unsigned char* storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

}  // namespace

// A critical section may be entered again by the thread that holds it.
RecursiveLock::RecursiveLock() {
  static_assert(sizeof(CRITICAL_SECTION) <= sizeof(storage_));
  InitializeCriticalSection(Section(storage_));
}

RecursiveLock::~RecursiveLock() {
  DeleteCriticalSection(Section(storage_));
}

void RecursiveLock::Acquire() noexcept {
  EnterCriticalSection(Section(storage_));
}

void RecursiveLock::Release() noexcept {
  LeaveCriticalSection(Section(storage_));
}

}  // namespace qor
