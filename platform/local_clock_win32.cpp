/*
 * Copies the system's local time unchanged, since SYSTEMTIME already holds full years and months
 * from 1.
 */
#include "platform/local_clock.h"

#include <windows.h>

namespace qor {

LocalClockTime ReadLocalClock() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace qor
