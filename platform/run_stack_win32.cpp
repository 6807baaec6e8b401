#include <windows.h>

#include <exception>

#include "platform/exceptions.h"
#include "platform/run_stack.h"

namespace qor {

// The stack is a fiber's. The calling thread becomes a fiber for the time of a run when it
// is not one already (only calls that Windows XP has: no IsThreadAFiber).
struct RunStack::State {
  void* fiber = nullptr;
  void* caller = nullptr;
  size_t size = 0;
  std::uintptr_t low = 0;
  void (*work)(void*) = nullptr;
  void* data = nullptr;
  std::exception_ptr error;
};

namespace {

constexpr SIZE_T kInitialCommit = 64 * 1024;

// Below a fiber's reservation lie the guard pages the system grows the stack through.
constexpr std::uintptr_t kGuardReserve = 64 * 1024;

// A thread that is not a fiber reads back 0 or, on older systems, 0x1E00 here.
bool ThreadIsFiber() {
  void* fiber = GetCurrentFiber();
  return fiber != nullptr && fiber != reinterpret_cast<void*>(0x1E00);
}

void WINAPI Entry(void* parameter) {
  auto* state = static_cast<RunStack::State*>(parameter);
  const auto* tib = reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
  state->low = reinterpret_cast<std::uintptr_t>(tib->StackBase) - state->size + kGuardReserve;
  for (;;) {
    try {
      state->work(state->data);
    } catch (...) {
      state->error = std::current_exception();
    }
    SwitchToFiber(state->caller);
  }
}

}  // namespace

RunStack::RunStack(size_t size) : state_(std::make_unique<State>()) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const size_t granularity = info.dwAllocationGranularity;
  state_->size = (size + granularity - 1) / granularity * granularity;
  state_->fiber = CreateFiberEx(kInitialCommit, state_->size, 0, &Entry, state_.get());
  if (state_->fiber == nullptr) throw EOutOfMemory("Out of memory");
}

RunStack::~RunStack() {
  DeleteFiber(state_->fiber);
}

std::uintptr_t RunStack::Low() const noexcept {
  return state_->low;
}

size_t RunStack::Size() const noexcept {
  return state_->size;
}

// The system commits a fiber's stack as it grows and keeps it; nothing to give back here.
void RunStack::Trim(std::uintptr_t) noexcept {}

void RunStack::Run(void (*work)(void*), void* data) {
  State& state = *state_;
  bool converted = false;
  if (ThreadIsFiber()) {
    state.caller = GetCurrentFiber();
  } else {
    state.caller = ConvertThreadToFiber(nullptr);
    if (state.caller == nullptr) {
      if (GetLastError() != ERROR_ALREADY_FIBER) throw EOutOfMemory("Out of memory");
      state.caller = GetCurrentFiber();
    } else {
      converted = true;
    }
  }
  state.work = work;
  state.data = data;
  state.error = nullptr;
  SwitchToFiber(state.fiber);
  if (converted) ConvertFiberToThread();
  if (state.error) {
    std::exception_ptr error = std::move(state.error);
    state.error = nullptr;
    std::rethrow_exception(error);
  }
}

}  // namespace qor
