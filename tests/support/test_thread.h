#pragma once
// A thread for tests, on every build: the Windows build's C++ run-time has no std::thread.

#include <functional>
#include <memory>

namespace qor::testing {

class TestThread {
 public:
  // Starts the work on a new thread.
  explicit TestThread(std::function<void()> work);
  // Waits for the work to end unless Join already did.
  ~TestThread();
  TestThread(const TestThread&) = delete;
  TestThread& operator=(const TestThread&) = delete;

  void Join();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qor::testing
