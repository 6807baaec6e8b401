#pragma once
// A clock that only moves forward, for measuring how long something takes.

#include <cstdint>

namespace qor {

// Nanoseconds since an arbitrary start, never going back.
int64_t MonotonicNanoseconds() noexcept;

}  // namespace qor
