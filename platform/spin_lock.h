#pragma once
// A small lock for short critical sections that any thread may enter. It needs no
// initialisation at run time (usable from static constructors and destructors) and no thread
// library: the Windows build has no std::mutex. Works with std::lock_guard and
// std::scoped_lock.

#include <atomic>
#include <thread>

namespace qor {

class TSpinLock {
 public:
  constexpr TSpinLock() noexcept = default;
  TSpinLock(const TSpinLock&) = delete;
  TSpinLock& operator=(const TSpinLock&) = delete;

  void lock() noexcept {
    while (flag_.test_and_set(std::memory_order_acquire)) {
      // Wait without writing, so that waiting threads do not fight over the cache line.
      while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }
  bool try_lock() noexcept { return !flag_.test_and_set(std::memory_order_acquire); }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_;
};

}  // namespace qor
