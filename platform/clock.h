#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Milliseconds on a clock that never jumps (no wall-clock or time-zone changes); the start
// point is arbitrary, so only differences mean anything.
int64_t monotonicMilliseconds();

// The same clock in nanoseconds, for deadlines finer than a millisecond.
int64_t monotonicNanoseconds();

// Milliseconds since 1970-01-01 UTC on the system clock, which may be set at any time.
int64_t wallClockMilliseconds();

// A moment in the time zone in force now (read again at each call), and how far local time is
// ahead of UTC at that moment.
struct LocalTime {
    std::tm fields{};
    int64_t utcOffsetSeconds = 0;
};
LocalTime localTime(int64_t wallSeconds);

}  // namespace platform
