#pragma once
// What one run keeps while it runs, and the run entry: a compile or run executes on a
// stack of the engine's own, so the depth scripts reach does not depend on the host's
// stack. Every thread has its own current run; a run started from inside another (a host
// callback that runs a script) nests on the same stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/variables.h"
#include "platform/run_stack.h"

namespace qor {

// Saved locals of recursive calls, one slot per nesting depth, reused so that a recursive
// call does not allocate once the depth has been reached before.
class TfsSavedLocalsPool {
 public:
  TfsSavedLocals& Acquire() {
    if (depth_ == slots_.size()) slots_.push_back(std::make_unique<TfsSavedLocals>());
    TfsSavedLocals& slot = *slots_[depth_++];
    slot.clear();
    return slot;
  }
  void Release() noexcept { slots_[--depth_]->clear(); }

 private:
  std::vector<std::unique_ptr<TfsSavedLocals>> slots_;  // stable slots as it grows
  size_t depth_ = 0;
};

// One run (or compile) in progress on a thread.
struct TfsRunContext {
  // A script call whose frame lies below this address raises the overflow error: the
  // margin above the stack's end is left for the statements, expressions and host calls
  // below the last script call.
  std::uintptr_t StackLimit = 0;
  // The deepest frame of a script call so far, so that a run that went deep gives back the
  // memory of the stack it touched.
  std::uintptr_t DeepestCall = UINTPTR_MAX;
  TfsSavedLocalsPool SavedLocals;
  TfsRunContext* Outer = nullptr;  // the run this one is nested in; null for the outermost
};

// The default size of the run stack: reserved address space, committed only as used.
constexpr size_t kDefaultRunStackSize = size_t{16} << 20;

// The thread's current run; null outside runs and compiles.
TfsRunContext* CurrentRun() noexcept;

// Runs work(data) as a run of its own. Outside any run it switches to a new engine stack of
// stackSize bytes (0: the default) for the time of the work; inside one it nests on the
// current stack. Exceptions leaving the work reach the caller.
void RunOnEngineStack(size_t stackSize, void (*work)(void* data), void* data);

template <class Work>
void RunOnEngineStack(size_t stackSize, Work& work) {
  RunOnEngineStack(
      stackSize, [](void* data) { (*static_cast<Work*>(data))(); }, &work);
}

[[noreturn]] void RaiseCallStackOverflow();

// Raises "Stack overflow: script calls nested too deeply" when the caller's frame lies below
// the run's limit.
inline void CheckCallStack(TfsRunContext& run) {
  const std::uintptr_t frame = CurrentFrameAddress();
  if (frame < run.DeepestCall) {
    if (frame < run.StackLimit) RaiseCallStackOverflow();
    run.DeepestCall = frame;
  }
}

}  // namespace qor
