/*
 * Runs one piece of work on a thread of its own, started by the constructor and awaited by Join
 * or, at the latest, by the destructor. Each build hides its kind of thread in State, so the
 * header needs no system types.
 */
#include "tests/support/test_thread.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

#include <stdexcept>

namespace qor::testing {

#if defined(_WIN32)
struct TestThread::State {
  std::function<void()> work;
  HANDLE thread = nullptr;
};

namespace {
DWORD WINAPI ThreadMain(void* state) {
  static_cast<std::function<void()>*>(state)->operator()();
  return 0;
}
}  // namespace

TestThread::TestThread(std::function<void()> work) : state_(std::make_unique<State>()) {
  state_->work = std::move(work);
  // The thread gets a pointer into the heap-held State, which stays in place until the destructor
  // has joined.
  state_->thread = CreateThread(nullptr, 0, &ThreadMain, &state_->work, 0, nullptr);
  if (state_->thread == nullptr) throw std::runtime_error("cannot start a thread");
}

void TestThread::Join() {
  // Join clears the handle, so a second call, such as the destructor's, returns at once.
  if (state_->thread == nullptr) return;
  WaitForSingleObject(state_->thread, INFINITE);
  CloseHandle(state_->thread);
  state_->thread = nullptr;
}
#else
struct TestThread::State {
  std::thread thread;
};

TestThread::TestThread(std::function<void()> work) : state_(std::make_unique<State>()) {
  state_->thread = std::thread(std::move(work));
}

void TestThread::Join() {
  if (state_->thread.joinable()) state_->thread.join();
}
#endif

TestThread::~TestThread() { Join(); }

}  // namespace qor::testing
