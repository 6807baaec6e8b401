#pragma once
// GoogleTest's Notification for the Windows build, whose C++ run-time (win32 thread model)
// has no std::mutex or std::condition_variable: included ahead of every file there.
#define GTEST_HAS_NOTIFICATION_ 1

#include <atomic>
#include <thread>

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }
  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire)) std::this_thread::yield();
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
