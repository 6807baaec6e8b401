#pragma once
// The wall clock in local time.

namespace qor {

struct LocalClockTime {
    int year, month, day, hour, min, sec, msec;
};

LocalClockTime ReadLocalClock();

}  // namespace qor
