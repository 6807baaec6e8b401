#include "engine/runtime/run_context.h"

#include <cstdint>

#include "platform/exceptions.h"
#include "platform/sanitizers.h"
#include "platform/thread_lock.h"
#include "platform/thread_slot.h"

namespace qor {

namespace {

#if defined(QOR_ASAN) || defined(QOR_TSAN)
constexpr size_t kFrameScale = 4;  // instrumented frames are several times larger
#else
constexpr size_t kFrameScale = 1;
#endif

#if defined(QOR_ASAN)
// AddressSanitizer cleans up after an exception only on stacks of at most 64 MB.
constexpr size_t kLargestStack = size_t{60} << 20;
#else
constexpr size_t kLargestStack = SIZE_MAX;
#endif

// Room kept below the last script call: the deepest statement and expression nesting the
// parser accepts, and host calls (a message box, automation) made from there.
constexpr size_t kStackMargin = (size_t{1} << 20) * kFrameScale;
constexpr size_t kMinStackSize = 4 * kStackMargin;

ThreadSlot& CurrentRunSlot() {
  static ThreadSlot slot;
  return slot;
}

// Makes a context the thread's current run for its lifetime.
class RunScope {
 public:
  explicit RunScope(TfsRunContext& context) : context_(context) {
    context_.Outer = CurrentRun();
    CurrentRunSlot().Set(&context_);
  }
  ~RunScope() {
    if (TfsRunContext* outer = context_.Outer) {
      if (context_.DeepestCall < outer->DeepestCall) outer->DeepestCall = context_.DeepestCall;
    }
    CurrentRunSlot().Set(context_.Outer);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  TfsRunContext& context_;
};

// Idle run stacks, kept for the next runs of any thread: a run takes one (or makes one) and
// gives it back when it ends, so a run does not reserve a stack of its own each time.
class IdleStacks {
 public:
  IdleStacks() { stacks_.reserve(kKept); }  // giving a stack back does not allocate

  std::unique_ptr<RunStack> Take(size_t size) {
    {
      LockHolder hold(lock_);
      for (auto it = stacks_.begin(); it != stacks_.end(); ++it) {
        if (it->size != size) continue;
        std::unique_ptr<RunStack> stack = std::move(it->stack);
        stacks_.erase(it);
        return stack;
      }
    }
    return std::make_unique<RunStack>(size);
  }
  void GiveBack(size_t size, std::unique_ptr<RunStack> stack, std::uintptr_t deepest) noexcept {
    stack->Trim(deepest);
    LockHolder hold(lock_);
    if (stacks_.size() < kKept) stacks_.push_back({size, std::move(stack)});
  }

 private:
  struct Idle {
    size_t size;  // as asked for
    std::unique_ptr<RunStack> stack;
  };
  static constexpr size_t kKept = 4;
  RecursiveLock lock_;
  std::vector<Idle> stacks_;
};

IdleStacks& Idle() {
  static IdleStacks idle;
  return idle;
}

// Gives the stack back however the run ends.
class BorrowedStack {
 public:
  BorrowedStack(size_t size, const TfsRunContext& run)
      : size_(size), stack_(Idle().Take(size)), run_(run) {}
  ~BorrowedStack() { Idle().GiveBack(size_, std::move(stack_), run_.DeepestCall); }
  BorrowedStack(const BorrowedStack&) = delete;
  BorrowedStack& operator=(const BorrowedStack&) = delete;
  RunStack& Stack() noexcept { return *stack_; }

 private:
  size_t size_;
  std::unique_ptr<RunStack> stack_;
  const TfsRunContext& run_;
};

struct StackWork {
  RunStack* stack;
  TfsRunContext* context;
  void (*work)(void*);
  void* data;
};

void StartOnStack(void* data) {
  auto& start = *static_cast<StackWork*>(data);
  start.context->StackLimit = start.stack->Low() + kStackMargin;
  start.work(start.data);
}

}  // namespace

TfsRunContext* CurrentRun() noexcept {
  return static_cast<TfsRunContext*>(CurrentRunSlot().Get());
}

void RaiseCallStackOverflow() {
  throw Exception("Stack overflow: script calls nested too deeply");
}

void RunOnEngineStack(size_t stackSize, void (*work)(void*), void* data) {
  TfsRunContext context;
  if (const TfsRunContext* outer = CurrentRun()) {
    context.StackLimit = outer->StackLimit;
    RunScope scope(context);
    work(data);
    return;
  }
  if (stackSize == 0) stackSize = kDefaultRunStackSize * kFrameScale;
  if (stackSize < kMinStackSize) stackSize = kMinStackSize;
  if (stackSize > kLargestStack) stackSize = kLargestStack;
  BorrowedStack borrowed(stackSize, context);
  RunScope scope(context);
  StackWork start{&borrowed.Stack(), &context, work, data};
  borrowed.Stack().Run(&StartOnStack, &start);
}

}  // namespace qor
