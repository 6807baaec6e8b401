#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <exception>

#include "platform/exceptions.h"
#include "platform/run_stack.h"

#if defined(__SANITIZE_ADDRESS__)
#define QOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define QOR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QOR_TSAN 1
#endif
#endif

#if defined(QOR_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(QOR_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace qor {

struct RunStack::State {
  void* mapping = nullptr;  // guard page, then the stack
  size_t mappingSize = 0;
  char* low = nullptr;
  size_t size = 0;
  ucontext_t caller{};
  ucontext_t own{};
  void (*work)(void*) = nullptr;
  void* data = nullptr;
  std::exception_ptr error;
  // What the sanitizers are told about the switches.
  const void* callerBottom = nullptr;
  size_t callerSize = 0;
  void* callerFiber = nullptr;
  void* ownFiber = nullptr;
};

namespace {

size_t PageSize() {
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Announces a switch; fakeStack is null when the stack left will not be resumed.
void BeginSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] size_t size) {
#if defined(QOR_ASAN)
  __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

void EndSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** oldBottom,
               [[maybe_unused]] size_t* oldSize) {
#if defined(QOR_ASAN)
  __sanitizer_finish_switch_fiber(fakeStack, oldBottom, oldSize);
#endif
}

void SwitchFiber([[maybe_unused]] void* fiber) {
#if defined(QOR_TSAN)
  __tsan_switch_to_fiber(fiber, 0);
#endif
}

// The entry of the stack: the state's address arrives split in two ints.
void Entry(unsigned high, unsigned low) {
  auto* state = reinterpret_cast<RunStack::State*>((static_cast<std::uintptr_t>(high) << 16 << 16) |
                                                   static_cast<std::uintptr_t>(low));
  EndSwitch(nullptr, &state->callerBottom, &state->callerSize);
  try {
    state->work(state->data);
  } catch (...) {
    state->error = std::current_exception();
  }
  SwitchFiber(state->callerFiber);
  BeginSwitch(nullptr, state->callerBottom, state->callerSize);
  setcontext(&state->caller);
}

}  // namespace

RunStack::RunStack(size_t size) : state_(std::make_unique<State>()) {
  const size_t page = PageSize();
  state_->size = (size + page - 1) / page * page;
  state_->mappingSize = state_->size + page;
  void* mapping = mmap(nullptr, state_->mappingSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) throw EOutOfMemory("Out of memory");
  state_->mapping = mapping;
  mprotect(mapping, page, PROT_NONE);  // the guard: running into it faults
  state_->low = static_cast<char*>(mapping) + page;
}

RunStack::~RunStack() {
  munmap(state_->mapping, state_->mappingSize);
}

std::uintptr_t RunStack::Low() const noexcept {
  return reinterpret_cast<std::uintptr_t>(state_->low);
}

size_t RunStack::Size() const noexcept {
  return state_->size;
}

void RunStack::Trim() noexcept {
  constexpr size_t kKeptTop = 256 * 1024;  // what ordinary runs use stays
  if (state_->size <= kKeptTop) return;
  madvise(state_->low, state_->size - kKeptTop, MADV_DONTNEED);
}

void RunStack::Run(void (*work)(void*), void* data) {
  State& state = *state_;
  state.work = work;
  state.data = data;
  state.error = nullptr;
  if (getcontext(&state.own) != 0) throw Exception("Cannot switch to the run stack");
  state.own.uc_stack.ss_sp = state.low;
  state.own.uc_stack.ss_size = state.size;
  state.own.uc_link = &state.caller;
  const auto address = reinterpret_cast<std::uintptr_t>(&state);
  makecontext(&state.own, reinterpret_cast<void (*)()>(&Entry), 2,
              static_cast<unsigned>(address >> 16 >> 16), static_cast<unsigned>(address));
#if defined(QOR_TSAN)
  state.callerFiber = __tsan_get_current_fiber();
  state.ownFiber = __tsan_create_fiber(0);
#endif
  void* fakeStack = nullptr;
  SwitchFiber(state.ownFiber);
  BeginSwitch(&fakeStack, state.low, state.size);
  swapcontext(&state.caller, &state.own);
  EndSwitch(fakeStack, nullptr, nullptr);
#if defined(QOR_TSAN)
  __tsan_destroy_fiber(state.ownFiber);
  state.ownFiber = nullptr;
#endif
  if (state.error) {
    std::exception_ptr error = std::move(state.error);
    state.error = nullptr;
    std::rethrow_exception(error);
  }
}

}  // namespace qor
