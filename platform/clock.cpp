#include "platform/clock.h"

#include <ctime>

namespace platform {

constexpr int64_t nanosecondsPerSecond = 1000000000;
constexpr int64_t nanosecondsPerMillisecond = 1000000;

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
}

int64_t monotonicMilliseconds() { return monotonicNanoseconds() / nanosecondsPerMillisecond; }

}  // namespace platform
