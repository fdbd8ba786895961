// The hand timer's arithmetic, fed as timer messages with a simulated pair of clocks.
#include "platform/message_queue.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/hand_clock.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/window_proc.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

ClockReading simulated;
ClockReading readSimulated() { return simulated; }

constexpr int64_t tickMs = 100;
constexpr int64_t secondMs = 1000, minuteMs = 60 * secondMs, hourMs = 60 * minuteMs, dayMs = 24 * hourMs;

// Central European time: +1 h, +2 h in summer from the last Sunday of March, 02:00 → 03:00.
// A rule rather than a zone file, so that the test needs no time-zone data.
const char* const zoneWithSummerTime = "CET-1CEST,M3.5.0,M10.5.0/3";

// 2026-03-20 10:00:00 local time (09:00:00 UTC), in milliseconds since the epoch.
constexpr int64_t startWallMs = 1773997200LL * secondMs;

class HandClockTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", zoneWithSummerTime, 1);
        tzset();
        runtimeState() = RuntimeState();
        simulated = ClockReading{5 * secondMs, startWallMs};
        setClockReader(readSimulated);
    }
    void TearDown() override { setClockReader(nullptr); }

    static void startWatch(int32_t watchType) {
        runtimeState().settingsRecord.WatchType = watchType;
        sampleClock(runtimeState(), simulated);
    }

    // Both clocks move on together, as they do while nobody sets the time.
    static void pass(int64_t milliseconds) {
        simulated.monotonicMs += milliseconds;
        simulated.wallMs += milliseconds;
    }

    static void tick() { saverWindowProc(nullptr, platform::MessageKind::Timer, handTimerId, 0); }
};

TEST_F(HandClockTest, SampleSetsTheHandsAndTheDate) {
    setenv("TZ", "UTC0", 1);
    simulated.wallMs = (1774396800LL + 23 * 3600 + 59 * 60 + 30) * secondMs;  // 2026-03-25 23:59:30
    startWatch(0);
    const RuntimeState& state = runtimeState();
    EXPECT_EQ(state.secondAngle, 180.0f);
    EXPECT_EQ(state.minuteAngle, 357.0f);
    EXPECT_EQ(state.hourAngle, 359.875f);
    EXPECT_EQ(state.subHourAngle, 719.75f);
    EXPECT_STREQ(state.dateText, "25");
    startWatch(1);
    EXPECT_EQ(state.hourAngle, 719.75f);
}

TEST_F(HandClockTest, EachTickStepsTheHandsOfTheWatchType) {
    struct Case {
        int32_t watchType;
        int ticks;
        float second, minute, hour, subHour;
    } const cases[] = {
        {0, 10, 6, 0.1f, 1.0f / 240, 1.0f / 120},
        {0, 36000, 21600, 360, 15, 30},
        {1, 10, 6, 0.1f, 1.0f / 120, 0},
        {1, 36000, 21600, 360, 30, 0},
        {7, 36000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "WatchType " << c.watchType << ", " << c.ticks << " ticks");
        SetUp();
        startWatch(c.watchType);
        const HandSample start = runtimeState().handSample;
        for (int i = 0; i < c.ticks; ++i) {
            pass(tickMs);
            tick();
        }
        const RuntimeState& state = runtimeState();
        EXPECT_FLOAT_EQ(state.secondAngle - start.secondAngle, c.second);
        EXPECT_NEAR(state.minuteAngle - start.minuteAngle, c.minute, 1e-4);
        EXPECT_NEAR(state.hourAngle - start.hourAngle, c.hour, 1e-4);
        EXPECT_NEAR(state.subHourAngle - start.subHourAngle, c.subHour, 1e-4);
    }
}

TEST_F(HandClockTest, LateAndMergedTicksAreMadeUp) {
    startWatch(0);
    const HandSample start = runtimeState().handSample;
    pass(tickMs);
    tick();
    pass(1650);  // a slow frame: the next tick comes 16.5 periods later, once
    tick();
    EXPECT_FLOAT_EQ(runtimeState().secondAngle - start.secondAngle, 17 * 0.6f);
    pass(49);  // not yet a whole period since the sample's 18th
    tick();
    EXPECT_FLOAT_EQ(runtimeState().secondAngle - start.secondAngle, 17 * 0.6f);
    pass(1);
    tick();
    EXPECT_FLOAT_EQ(runtimeState().secondAngle - start.secondAngle, 18 * 0.6f);
}

// How far, in seconds of time, each hand is from where the local time puts it.
struct HandErrors {
    double second, minute, hour, subHour;
};

double turnDifference(double shown, double truth) {
    const double difference = std::fmod(shown - truth, 360.0);
    return std::fabs(std::remainder(difference, 360.0));
}

HandErrors handErrors(const RuntimeState& state, int64_t wallMs) {
    const time_t seconds = time_t(wallMs / secondMs);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double s = local.tm_sec + double(wallMs % secondMs) / secondMs;
    const double m = local.tm_min + s / 60, h = local.tm_hour + m / 60;
    return HandErrors{turnDifference(state.secondAngle, 6 * s) / 6, turnDifference(state.minuteAngle, 6 * m) / 0.1,
                      turnDifference(state.hourAngle, 15 * h) / (15.0 / 3600),
                      turnDifference(state.subHourAngle, 30 * h) / (30.0 / 3600)};
}

TEST_F(HandClockTest, ThirtyDaysKeepTheLocalTime) {
    startWatch(0);
    const int64_t endMs = simulated.wallMs + 30 * dayMs;
    HandErrors worst{};
    int64_t tickCount = 0;
    while (simulated.wallMs < endMs) {
        // Now and then the program is stalled for a few seconds: one late tick.
        pass(++tickCount % 100000 == 0 ? 3 * secondMs + tickMs : tickMs);
        tick();
        if (tickCount % 600 != 0) continue;  // look once a minute
        const HandErrors errors = handErrors(runtimeState(), simulated.wallMs);
        worst = HandErrors{std::max(worst.second, errors.second), std::max(worst.minute, errors.minute),
                           std::max(worst.hour, errors.hour), std::max(worst.subHour, errors.subHour)};
    }
    EXPECT_LT(worst.second, 0.1);
    EXPECT_LT(worst.minute, 0.1);
    EXPECT_LT(worst.hour, 0.1);
    EXPECT_LT(worst.subHour, 0.1);
    EXPECT_STREQ(runtimeState().dateText, "19");  // 2026-04-19, across the change to summer time
}

TEST_F(HandClockTest, MidnightChangesTheDate) {
    simulated.wallMs = startWallMs + 14 * hourMs - 200;  // 23:59:59.800
    startWatch(0);
    EXPECT_STREQ(runtimeState().dateText, "20");
    pass(tickMs);
    tick();
    EXPECT_STREQ(runtimeState().dateText, "20");
    pass(tickMs);
    tick();
    EXPECT_STREQ(runtimeState().dateText, "21");
    EXPECT_EQ(runtimeState().secondAngle, 0.0f);
    EXPECT_EQ(runtimeState().hourAngle, 0.0f);
}

TEST_F(HandClockTest, SettingTheClockBeyondASecondResamples) {
    struct Case {
        const char* name;
        int64_t wallShiftMs;
        bool resampled;
    } const cases[] = {
        {"clock set forward 90 s", 90 * secondMs, true},
        {"clock set back 5 min", -5 * minuteMs, true},
        {"a small correction", 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        startWatch(0);
        const float startSecond = runtimeState().secondAngle;
        pass(10 * tickMs);
        simulated.wallMs += c.wallShiftMs;
        tick();
        const float sampled = 6.0f * float(((simulated.wallMs / secondMs) % 60));
        EXPECT_EQ(runtimeState().secondAngle, c.resampled ? sampled : startSecond + 6.0f);
    }
}

TEST_F(HandClockTest, ChangeOfTimeZoneResamples) {
    startWatch(0);
    pass(tickMs);
    setenv("TZ", "JST-9", 1);  // 18:00 in Tokyo
    tick();
    EXPECT_EQ(runtimeState().hourAngle, 15.0f * 18);
}

}  // namespace
