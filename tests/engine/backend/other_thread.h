// A function run on a thread of its own, for tests that act on a run from outside. The
// Windows build has no std::thread, so the thread is started natively there.
#pragma once

#include <functional>
#include <memory>

namespace qor::test {

class OtherThread {
 public:
  explicit OtherThread(std::function<void()> body);
  // Waits for the function to end.
  ~OtherThread();
  OtherThread(const OtherThread&) = delete;
  OtherThread& operator=(const OtherThread&) = delete;

 private:
  struct Handle;
  std::function<void()> body_;
  std::unique_ptr<Handle> handle_;
};

}  // namespace qor::test
