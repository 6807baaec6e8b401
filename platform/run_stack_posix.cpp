#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <exception>

#include "platform/exceptions.h"
#include "platform/run_stack.h"
#include "platform/sanitizers.h"

// On x86-64 a switch saves and loads the callee-saved registers itself; ucontext would also
// save and restore the signal mask, a system call each time.
#if defined(__x86_64__) && defined(__ELF__)
#define QOR_SWITCH_ASM 1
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
#if defined(QOR_SWITCH_ASM)
  void* callerSp = nullptr;  // the stack pointers a switch saved
  void* ownSp = nullptr;
#else
  ucontext_t caller{};
  ucontext_t own{};
#endif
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

// What runs on the stack: the work, then the switch back (this function never returns).
[[noreturn]] void SwitchBack(RunStack::State& state);

void RunOnStack(RunStack::State& state) {
  EndSwitch(nullptr, &state.callerBottom, &state.callerSize);
  try {
    state.work(state.data);
  } catch (...) {
    state.error = std::current_exception();
  }
  SwitchFiber(state.callerFiber);
  BeginSwitch(nullptr, state.callerBottom, state.callerSize);
  SwitchBack(state);
}

#if defined(QOR_SWITCH_ASM)

extern "C" {
// Saves the callee-saved registers, MXCSR and the x87 control word on the current stack,
// stores the stack pointer in *from, and resumes the stack whose pointer is to.
void qor_switch_stack(void** from, void* to);
// The first code a new stack runs: r12 holds the argument, r13 the function (which never
// returns); rbp is 0, so that frame walks end here.
void qor_stack_start();
}

asm(R"(
    .text
    .globl qor_switch_stack
    .hidden qor_switch_stack
    .type qor_switch_stack, @function
qor_switch_stack:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size qor_switch_stack, .-qor_switch_stack

    .globl qor_stack_start
    .hidden qor_stack_start
    .type qor_stack_start, @function
qor_stack_start:
    movq %r12, %rdi
    callq *%r13
    ud2
    .size qor_stack_start, .-qor_stack_start
)");

void StartOnStack(RunStack::State* state) {
  RunOnStack(*state);
}

// Lays out the frame qor_switch_stack resumes at the top of the stack: the control words,
// r15 r14 r13 r12 rbx rbp, and qor_stack_start as the return address.
void PrepareOwn(RunStack::State& state) {
  const auto top = (reinterpret_cast<std::uintptr_t>(state.low) + state.size) & ~std::uintptr_t{15};
  auto* frame = reinterpret_cast<uint64_t*>(top) - 8;
  uint32_t controls[2] = {0, 0};
  asm volatile("stmxcsr %0\n\tfnstcw %1" : "=m"(controls[0]), "=m"(controls[1]));
  frame[0] = static_cast<uint64_t>(controls[1]) << 32 | controls[0];
  frame[1] = 0;                                             // r15
  frame[2] = 0;                                             // r14
  frame[3] = reinterpret_cast<uint64_t>(&StartOnStack);     // r13
  frame[4] = reinterpret_cast<uint64_t>(&state);            // r12
  frame[5] = 0;                                             // rbx
  frame[6] = 0;                                             // rbp
  frame[7] = reinterpret_cast<uint64_t>(&qor_stack_start);  // return address
  state.ownSp = frame;
}

void SwitchToOwn(RunStack::State& state) {
  qor_switch_stack(&state.callerSp, state.ownSp);
}

void SwitchBack(RunStack::State& state) {
  qor_switch_stack(&state.ownSp, state.callerSp);
  __builtin_unreachable();  // the stack is laid out afresh before it runs again
}

#else

// The state's address arrives split in two ints.
void StartOnStack(unsigned high, unsigned low) {
  RunOnStack(*reinterpret_cast<RunStack::State*>((static_cast<std::uintptr_t>(high) << 16 << 16) |
                                                 static_cast<std::uintptr_t>(low)));
}

void PrepareOwn(RunStack::State& state) {
  if (getcontext(&state.own) != 0) throw Exception("Cannot switch to the run stack");
  state.own.uc_stack.ss_sp = state.low;
  state.own.uc_stack.ss_size = state.size;
  state.own.uc_link = &state.caller;
  const auto address = reinterpret_cast<std::uintptr_t>(&state);
  makecontext(&state.own, reinterpret_cast<void (*)()>(&StartOnStack), 2,
              static_cast<unsigned>(address >> 16 >> 16), static_cast<unsigned>(address));
}

void SwitchToOwn(RunStack::State& state) {
  swapcontext(&state.caller, &state.own);
}

void SwitchBack(RunStack::State& state) {
  setcontext(&state.caller);
  __builtin_unreachable();
}

#endif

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

void RunStack::Trim(std::uintptr_t deepest) noexcept {
  constexpr size_t kKeptTop = 2 * 1024 * 1024;  // what ordinary runs use stays
  if (state_->size <= kKeptTop) return;
  const size_t deeper = state_->size - kKeptTop;
  if (deepest >= reinterpret_cast<std::uintptr_t>(state_->low) + deeper) return;
  madvise(state_->low, deeper, MADV_DONTNEED);
}

void RunStack::Run(void (*work)(void*), void* data) {
  State& state = *state_;
  state.work = work;
  state.data = data;
  state.error = nullptr;
  PrepareOwn(state);
#if defined(QOR_TSAN)
  state.callerFiber = __tsan_get_current_fiber();
  state.ownFiber = __tsan_create_fiber(0);
#endif
  void* fakeStack = nullptr;
  SwitchFiber(state.ownFiber);
  BeginSwitch(&fakeStack, state.low, state.size);
  SwitchToOwn(state);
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
