#pragma once

#include <cstdint>

namespace platform {

// Milliseconds on a clock that never jumps (no wall-clock or time-zone changes); the start
// point is arbitrary, so only differences mean anything.
int64_t monotonicMilliseconds();

// The same clock in nanoseconds, for deadlines finer than a millisecond.
int64_t monotonicNanoseconds();

}  // namespace platform
