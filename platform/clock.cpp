#include "platform/clock.h"

#include <ctime>

namespace platform {

int64_t monotonicMilliseconds() {
    constexpr int64_t millisecondsPerSecond = 1000;
    constexpr int64_t nanosecondsPerMillisecond = 1000000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * millisecondsPerSecond + now.tv_nsec / nanosecondsPerMillisecond;
}

}  // namespace platform
