/*
 * Runs a function on a second thread that starts in the constructor and is waited for in the
 * destructor, through Win32 threads on Windows and std::thread elsewhere.
 */
#include "tests/engine/backend/other_thread.h"

#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

namespace qor::test {

#if defined(_WIN32)

struct OtherThread::Handle {
  HANDLE thread = nullptr;
};

namespace {

DWORD WINAPI RunBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return 0;
}

}  // namespace

OtherThread::OtherThread(std::function<void()> body)
    : body_(std::move(body)), handle_(std::make_unique<Handle>()) {
  // The thread reads body_ through this pointer, so the member must stay in place until the
  // destructor's wait ends.
  handle_->thread = CreateThread(nullptr, 0, &RunBody, &body_, 0, nullptr);
}

OtherThread::~OtherThread() {
  if (handle_->thread == nullptr) return;
  WaitForSingleObject(handle_->thread, INFINITE);
  CloseHandle(handle_->thread);
}

#else

struct OtherThread::Handle {
  std::thread thread;
};

OtherThread::OtherThread(std::function<void()> body)
    : body_(std::move(body)), handle_(std::make_unique<Handle>()) {
  handle_->thread = std::thread(body_);
}

OtherThread::~OtherThread() {
  handle_->thread.join();
}

#endif

}  // namespace qor::test
