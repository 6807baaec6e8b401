#pragma once
// Run limits: how long a run may last, how many steps it may take and how much memory its
// values may hold, and an interrupt that another thread may request. A run that reaches a
// time or step limit, or is interrupted, ends with EScriptStopped, which no script handler
// catches; a run whose values would pass the memory limit gets EOutOfMemory, which scripts
// can catch.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory_budget.h"

namespace qor {

// Every limit is off at 0 (the default).
struct TfsRunLimits {
  double TimeoutSeconds = 0;   // a run stops once it has lasted this long
  int64_t MaxSteps = 0;        // a run stops before its step MaxSteps + 1
  int64_t MaxMemoryBytes = 0;  // what a run's strings, arrays and objects may take
};

// Setting texts, as a host reads them from its options or a settings file: seconds
// (fractions allowed), a whole number of steps, megabytes (fractions allowed). Each is
// stored into the limits when it is a positive number written in full (blanks around it
// allowed); else it returns false and leaves the limits unchanged.
bool SetTimeoutText(TfsRunLimits& limits, std::string_view seconds);
bool SetMaxStepsText(TfsRunLimits& limits, std::string_view steps);
bool SetMaxMemoryText(TfsRunLimits& limits, std::string_view megabytes);

// "Script stopped: time limit of 1 s reached", ...
std::string TimeLimitMessage(double seconds);
std::string StepLimitMessage(int64_t steps);

class TfsScript;

// What a run of a session spends against its limits. A step is a statement, a pass of a
// loop or a call of a script routine.
class TfsRunBudget {
 public:
  TfsRunBudget() = default;
  TfsRunBudget(const TfsRunBudget&) = delete;
  TfsRunBudget& operator=(const TfsRunBudget&) = delete;

  // One step of the running session: a decrement and a branch. Every so many steps the
  // limits are checked; while the session's chain has an OnRunLine handler, every step comes
  // to the check. True when a statement taking the step is to raise the OnRunLine notice.
  bool Step(const TfsScript& running) { return --countdown_ < 0 && Checkpoint(running); }

  // Safe from any thread: the run in progress stops at its next check, or, when none is in
  // progress, the next run does at its first step. The interrupt is spent by the stop.
  void RequestInterrupt() noexcept { interrupt_.store(true, std::memory_order_relaxed); }

  // The outermost Begin starts a run with these limits; inner ones only count the nesting.
  void Begin(const TfsRunLimits& limits);
  // The outermost End finishes the run: no limit holds until the next Begin.
  void End() noexcept;
  // The budget the run's allocations are charged to; null without a memory limit.
  MemoryBudget* Memory() noexcept { return memory_.Limit() > 0 ? &memory_ : nullptr; }

 private:
  // Steps a check lets pass: with a time limit fewer, so the clock is read often enough.
  static constexpr int64_t kStepsPerCheck = 1 << 16;
  static constexpr int64_t kStepsPerTimedCheck = 1 << 10;
  // Counts the step against the grant, checking the limits when it is spent; then sets the
  // countdown. True when the chain has an OnRunLine handler.
  [[gnu::cold]] bool Checkpoint(const TfsScript& running);
  // Raises EScriptStopped when a limit is reached or an interrupt is pending; else grants
  // the next steps, this one the first of them.
  void CheckLimits();
  [[noreturn]] void Stop(std::string message);

  int64_t countdown_ = 0;  // steps until the next check; between runs every step checks
  int64_t left_ = 0;       // steps of the grant that the countdown does not carry
  int64_t granted_ = 0;    // steps granted since the run began
  int64_t maxSteps_ = 0;
  int64_t deadline_ = 0;  // MonotonicNanoseconds; 0: no time limit
  double timeout_ = 0;
  std::string stopMessage_;  // once stopped, every later step stops again
  int depth_ = 0;
  std::atomic<bool> interrupt_{false};
  MemoryBudget memory_;
};

}  // namespace qor
