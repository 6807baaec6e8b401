/*
 * Reads run limits from text and meters a script run against them. Begin and End bracket a run and
 * may nest; only the outermost pair sets up and closes the budget. In between, Checkpoint spends
 * steps granted in batches, and CheckLimits looks at the interrupt flag, step count and clock only
 * when a batch is used up.
 */
#include "engine/runtime/run_budget.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "platform/monotonic_clock.h"

namespace qor {

namespace {

// The shortest text that reads back as the same number: 1, 0.5, 2.25.
std::string NumberText(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

template <class Number>
bool ReadPositive(std::string_view text, Number& value) {
  text = Trimmed(text);
  const char* end = text.data() + text.size();
  Number read{};
  const auto result = std::from_chars(text.data(), end, read);
  // The whole text must be one number, so "12x" fails; !(read > 0) also refuses NaN. On failure
  // value keeps its old content.
  if (text.empty() || result.ec != std::errc() || result.ptr != end || !(read > 0)) return false;
  value = read;
  return true;
}

// No run lasts longer than about 30 years; no memory limit is above 2^60 bytes.
constexpr double kMaxSeconds = 1e9;
constexpr double kMaxMegabytes = 1e12;

}  // namespace

bool SetTimeoutText(TfsRunLimits& limits, std::string_view seconds) {
  double value = 0;
  if (!ReadPositive(seconds, value) || !(value <= kMaxSeconds)) return false;
  limits.TimeoutSeconds = value;
  return true;
}

bool SetMaxStepsText(TfsRunLimits& limits, std::string_view steps) {
  return ReadPositive(steps, limits.MaxSteps);
}

bool SetMaxMemoryText(TfsRunLimits& limits, std::string_view megabytes) {
  double value = 0;
  if (!ReadPositive(megabytes, value) || !(value <= kMaxMegabytes)) return false;
  // Rounded up, so a tiny limit such as 0.0000001, about 0.1 bytes, becomes 1 and not 0.
  limits.MaxMemoryBytes = static_cast<int64_t>(std::ceil(value * 1024 * 1024));
  return true;
}

std::string TimeLimitMessage(double seconds) {
  return "Script stopped: time limit of " + NumberText(seconds) + " s reached";
}

std::string StepLimitMessage(int64_t steps) {
  return "Script stopped: step limit of " + std::to_string(steps) + " steps reached";
}

void TfsRunBudget::Begin(const TfsRunLimits& limits) {
  // A nested run shares the outer run's counters and deadline; its own limits are ignored.
  if (depth_++ > 0) return;
  granted_ = 0;
  left_ = 0;
  maxSteps_ = std::max<int64_t>(limits.MaxSteps, 0);
  timeout_ = limits.TimeoutSeconds;
  deadline_ = 0;
  if (std::isfinite(timeout_) && timeout_ > 0) {
    // The cap keeps the conversion to int64_t in range.
    const double nanoseconds = std::min(timeout_ * 1e9, 1e18);
    deadline_ = MonotonicNanoseconds() + std::max<int64_t>(static_cast<int64_t>(nanoseconds), 1);
  }
  stopMessage_.clear();
  memory_.SetLimit(std::max<int64_t>(limits.MaxMemoryBytes, 0));
  memory_.Reset();
  countdown_ = 0;  // the first step checks: an interrupt may be pending
}

void TfsRunBudget::End() noexcept {
  if (depth_ == 0 || --depth_ > 0) return;
  countdown_ = 0;
  left_ = 0;
}

bool TfsRunBudget::Checkpoint(const TfsScript& running) {
  const bool notify = running.HasRunLineHandler();
  if (depth_ == 0) {
    countdown_ = 0;
    return notify;
  }
  if (left_ > 0)
    --left_;
  else
    CheckLimits();
  // Without a line handler the rest of the batch moves to countdown_; with one it stays in left_
  // and is spent one per call.
  if (!notify) {
    countdown_ = left_;
    left_ = 0;
  }
  return notify;
}

void TfsRunBudget::CheckLimits() {
  // A stop is final: later checks throw the same message until an outermost Begin clears it.
  if (!stopMessage_.empty()) Stop(stopMessage_);
  if (interrupt_.exchange(false, std::memory_order_relaxed)) Stop("Script stopped by the host");
  if (maxSteps_ > 0 && granted_ >= maxSteps_) Stop(StepLimitMessage(maxSteps_));
  if (deadline_ != 0 && MonotonicNanoseconds() >= deadline_) Stop(TimeLimitMessage(timeout_));
  int64_t grant = deadline_ != 0 ? kStepsPerTimedCheck : kStepsPerCheck;
  // With 10 steps left the batch is at most 10, so the run stops exactly at its limit.
  if (maxSteps_ > 0) grant = std::min(grant, maxSteps_ - granted_);
  granted_ += grant;
  left_ = grant - 1;  // this step is the first of them
}

void TfsRunBudget::Stop(std::string message) {
  stopMessage_ = message;
  countdown_ = 0;
  left_ = 0;
  throw EScriptStopped(std::move(message));
}

}  // namespace qor
