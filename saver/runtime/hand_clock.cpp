#include "saver/runtime/hand_clock.h"

#include "platform/clock.h"
#include "saver/runtime/clock_sampling.h"
#include "saver/runtime/runtime_state.h"

#include <cstdlib>

namespace {

constexpr int64_t tickPeriodMs = 100;
constexpr int64_t millisecondsPerSecond = 1000;
// A local clock further than this from where the monotonic clock says it should be was set.
constexpr int64_t clockJumpMs = 1000;

// The steps of one tick per WatchType, in degrees: 6°/s for seconds, 6°/min for minutes,
// 0.25°/min for a 24-hour hand and 0.5°/min for a 12-hour hand, over 600 ticks a minute.
struct HandSteps {
    double second, minute, hour, subHour;
};
constexpr HandSteps handStepsPerTick[] = {
    {0.6, 0.01, 1.0 / 2400, 1.0 / 1200},  // WatchType 0: 24-hour main hand, 12-hour sub-dial
    {0.6, 0.01, 1.0 / 1200, 0.0},         // WatchType 1: 12-hour main hand
};

ClockReading systemClocks() {
    return ClockReading{platform::monotonicMilliseconds(), platform::wallClockMilliseconds()};
}

ClockReader clockReader = systemClocks;

platform::LocalTime localTime(int64_t wallMs) { return platform::localTime(wallMs / millisecondsPerSecond); }

bool localClockJumped(const HandSample& sample, const ClockReading& now, const platform::LocalTime& local) {
    if (local.fields.tm_mday != sample.dayOfMonth) return true;
    const int64_t localNowMs = now.wallMs + local.utcOffsetSeconds * millisecondsPerSecond;
    const int64_t expectedMs = sample.taken.wallMs + sample.utcOffsetMs + (now.monotonicMs - sample.taken.monotonicMs);
    return std::llabs(localNowMs - expectedMs) > clockJumpMs;
}

}  // namespace

ClockReading readClocks() { return clockReader(); }

void setClockReader(ClockReader reader) { clockReader = reader ? reader : systemClocks; }

void sampleClock(RuntimeState& state, const ClockReading& now) {
    const platform::LocalTime local = localTime(now.wallMs);
    setHandsFromLocalTime(local.fields, state);

    state.handSample = HandSample{now, local.utcOffsetSeconds * millisecondsPerSecond, local.fields.tm_mday,
                                  state.secondAngle, state.minuteAngle, state.hourAngle, state.subHourAngle};
}

void advanceHands(RuntimeState& state, const ClockReading& now) {
    const int32_t watchType = state.settingsRecord.WatchType;
    if (watchType != 0 && watchType != 1) return;
    if (localClockJumped(state.handSample, now, localTime(now.wallMs))) {
        sampleClock(state, now);
        return;
    }
    const HandSample& sample = state.handSample;
    const HandSteps& steps = handStepsPerTick[watchType];
    const double ticks = double((now.monotonicMs - sample.taken.monotonicMs) / tickPeriodMs);
    state.secondAngle = float(sample.secondAngle + ticks * steps.second);
    state.minuteAngle = float(sample.minuteAngle + ticks * steps.minute);
    state.hourAngle = float(sample.hourAngle + ticks * steps.hour);
    state.subHourAngle = float(sample.subHourAngle + ticks * steps.subHour);
}
