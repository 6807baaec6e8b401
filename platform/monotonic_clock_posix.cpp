/*
 * Reads CLOCK_MONOTONIC, which setting the wall clock does not move, as one nanosecond count.
 */
#include <time.h>

#include "platform/monotonic_clock.h"

namespace qor {

int64_t MonotonicNanoseconds() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace qor
