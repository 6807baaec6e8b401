#include <windows.h>

#include "platform/monotonic_clock.h"

namespace qor {

int64_t MonotonicNanoseconds() noexcept {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  const int64_t perSecond = frequency.QuadPart;
  const int64_t ticks = counter.QuadPart;
  // In two parts, so that the product does not overflow.
  return ticks / perSecond * 1000000000 + ticks % perSecond * 1000000000 / perSecond;
}

}  // namespace qor
