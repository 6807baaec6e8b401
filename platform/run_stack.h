#pragma once
// A stack of the engine's own for running scripts: reserved at its full size, committed as
// it is used, with a guard below it. Work runs on it within the calling thread (a context
// switch, not a thread), so whatever the work calls stays on the caller's thread.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qor {

class RunStack {
 public:
  // Reserves size bytes (rounded up to whole pages); raises EOutOfMemory when the system
  // cannot.
  explicit RunStack(size_t size);
  ~RunStack();
  RunStack(const RunStack&) = delete;
  RunStack& operator=(const RunStack&) = delete;

  // Runs work(data) on this stack and returns when it returns. An exception leaving the
  // work is caught on this stack and rethrown on the caller's. Not re-entrant.
  void Run(void (*work)(void* data), void* data);

  // Between runs: when the last run reached below the stack's top part (deepest: the lowest
  // address it is known to have used), gives the memory of the deeper part back to the
  // system.
  void Trim(std::uintptr_t deepest) noexcept;

  // The lowest address of the stack that work may use; valid while work runs.
  std::uintptr_t Low() const noexcept;
  size_t Size() const noexcept;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The address of the caller's frame, for measuring the stack in use.
inline std::uintptr_t CurrentFrameAddress() noexcept {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace qor
