/*
 * Takes one reading of the system time and splits it into local calendar fields.
 */
#include "platform/local_clock.h"

#include <sys/time.h>
#include <time.h>

namespace qor {

LocalClockTime ReadLocalClock() {
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    int sec = local.tm_sec > 59 ? 59 : local.tm_sec;  // leap second
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         sec,              static_cast<int>(now.tv_usec / 1000)};
}

}  // namespace qor
