/*
 * Reads the monotonic and system clocks through one helper that folds seconds and nanoseconds into
 * a single 64-bit nanosecond count, then divides it down to milliseconds.
 */
#include "platform/clock.h"

namespace platform {
namespace {
constexpr int64_t nanosecondsPerSecond = 1000000000;
constexpr int64_t nanosecondsPerMillisecond = 1000000;

int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // Widening tv_sec before the multiply keeps the product in 64 bits whatever the width of
    // time_t.
    return int64_t(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
}
}  // namespace

int64_t monotonicNanoseconds() { return nanoseconds(CLOCK_MONOTONIC); }

int64_t monotonicMilliseconds() { return monotonicNanoseconds() / nanosecondsPerMillisecond; }

int64_t wallClockMilliseconds() { return nanoseconds(CLOCK_REALTIME) / nanosecondsPerMillisecond; }

LocalTime localTime(int64_t wallSeconds) {
    tzset();  // picks up a changed time zone
    const time_t seconds = time_t(wallSeconds);
    LocalTime local;
    localtime_r(&seconds, &local.fields);
    local.utcOffsetSeconds = local.fields.tm_gmtoff;
    return local;
}

}  // namespace platform
