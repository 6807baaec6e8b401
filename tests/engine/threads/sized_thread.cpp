#include "tests/engine/threads/sized_thread.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace qor::testing {

namespace {

#if defined(_WIN32)
DWORD WINAPI ThreadMain(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}
#else
void* ThreadMain(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}
#endif

}  // namespace

bool RunOnThread(size_t stackSize, const std::function<void()>& work) {
  auto* argument = const_cast<std::function<void()>*>(&work);
#if defined(_WIN32)
  HANDLE thread = CreateThread(nullptr, stackSize, &ThreadMain, argument,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
#else
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackSize);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, &ThreadMain, argument) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
#endif
}

}  // namespace qor::testing
