/*
 * Windows clocks. Monotonic time comes from the performance counter. Wall-clock time comes from
 * the system file time, moved to the 1970 epoch. Local calendar fields and their UTC offset come
 * from the C runtime.
 */
#include "platform/clock.h"

#include <windows.h>

#include <time.h>

namespace platform {
namespace {
constexpr int64_t nanosecondsPerMillisecond = 1000000;
constexpr int64_t fileTimeUnitsPerMillisecond = 10000;  // 100 ns units
constexpr int64_t fileTimeMsAt1970 = 11644473600000;    // 1601-01-01 to 1970-01-01
}  // namespace

int64_t monotonicNanoseconds() {
    constexpr int64_t nanosecondsPerSecond = 1000000000;
    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Whole seconds and the remainder are scaled separately, so the counter is never multiplied by
    // 10^9 in full. Example: a frequency of 10,000,000 and a count of 25,000,003 give 2 s plus
    // 5,000,003 × 10^9 / 10^7 = 2,500,000,300 ns.
    const int64_t seconds = now.QuadPart / frequency.QuadPart, rest = now.QuadPart % frequency.QuadPart;
    return seconds * nanosecondsPerSecond + rest * nanosecondsPerSecond / frequency.QuadPart;
}

int64_t monotonicMilliseconds() { return monotonicNanoseconds() / nanosecondsPerMillisecond; }

int64_t wallClockMilliseconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const int64_t units = int64_t(uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime);
    // File time counts 100 ns units from 1601. Dividing by 10,000 gives milliseconds, and the
    // constant then moves the origin to 1970.
    return units / fileTimeUnitsPerMillisecond - fileTimeMsAt1970;
}

// The offset is the local fields read back as if they were UTC, less the moment itself.
LocalTime localTime(int64_t wallSeconds) {
    // Reads the time-zone settings afresh before each conversion.
    _tzset();
    const __time64_t seconds = wallSeconds;
    LocalTime local;
    // When _localtime64 cannot convert the time, the returned LocalTime keeps its
    // default-constructed values.
    if (const tm* fields = _localtime64(&seconds)) {
        local.fields = *fields;
        tm asUtc = *fields;
        local.utcOffsetSeconds = int64_t(_mkgmtime64(&asUtc)) - wallSeconds;
    }
    return local;
}

}  // namespace platform
