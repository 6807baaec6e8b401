#include <windows.h>

#include <new>

#include "platform/thread_slot.h"

namespace qor {

ThreadSlot::ThreadSlot() : key_(TlsAlloc()) {
  if (key_ == TLS_OUT_OF_INDEXES) throw std::bad_alloc();
}

ThreadSlot::~ThreadSlot() {
  TlsFree(key_);
}

// TlsGetValue clears the last error on success; the caller's is kept.
void* ThreadSlot::Get() const noexcept {
  const DWORD lastError = GetLastError();
  void* value = TlsGetValue(key_);
  SetLastError(lastError);
  return value;
}

void ThreadSlot::Set(void* value) noexcept {
  TlsSetValue(key_, value);
}

}  // namespace qor
