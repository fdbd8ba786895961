#pragma once

#include <cstdint>

struct RuntimeState;

// One reading of the two clocks that the hands follow.
struct ClockReading {
    int64_t monotonicMs = 0;  // never jumps; only differences count
    int64_t wallMs = 0;       // the system clock: milliseconds since 1970-01-01 UTC
};

// Where the hands were set from the local clock, and when.
struct HandSample {
    ClockReading taken;
    int64_t utcOffsetMs = 0;  // local time = wall time + offset, at the sample
    int dayOfMonth = 0;
    float secondAngle = 0, minuteAngle = 0, hourAngle = 0, subHourAngle = 0;
};

// The clocks now; a test may put its own reader in place (null puts the system's back).
using ClockReader = ClockReading (*)();
ClockReading readClocks();
void setClockReader(ClockReader reader);

// Sets the four hand angles and `dateText` from the local time of `now` (whole seconds), and
// keeps that as the sample the hand timer counts from.
void sampleClock(RuntimeState& state, const ClockReading& now);

// One tick of the hand timer. The hands stand where the per-tick steps of the watch put them
// after the whole 100 ms periods that have passed since the sample, so late or merged ticks
// lose nothing. A local clock that jumped (a new day, or daylight saving time, the time zone
// or the system clock changed by more than a second) is sampled again instead.
void advanceHands(RuntimeState& state, const ClockReading& now);
