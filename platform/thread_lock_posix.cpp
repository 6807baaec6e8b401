/*
 * Builds a std::recursive_mutex inside the lock's own byte buffer, so users of the header need no
 * <mutex>. The mutex is constructed and destroyed by explicit calls.
 */
#include <mutex>
#include <new>

#include "platform/thread_lock.h"

namespace qor {

namespace {

std::recursive_mutex& Mutex(unsigned char* storage) {
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

}  // namespace

RecursiveLock::RecursiveLock() {
  static_assert(sizeof(std::recursive_mutex) <= sizeof(storage_));
  ::new (static_cast<void*>(storage_)) std::recursive_mutex();
}

RecursiveLock::~RecursiveLock() {
  Mutex(storage_).~recursive_mutex();
}

void RecursiveLock::Acquire() noexcept {
  // lock() reports failure by throwing, which ends the program under noexcept.
  Mutex(storage_).lock();
}

void RecursiveLock::Release() noexcept {
  Mutex(storage_).unlock();
}

}  // namespace qor
