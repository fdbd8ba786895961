// When the main loop's frames may start, with made-up times: no X server, no clock.
#include "saver/runtime/frame_pacing.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Times in this file are in nanoseconds, so this is one millisecond.
constexpr int64_t ms = 1000000;  // nanoseconds

// With swap control the loop period is 0, otherwise it is one refresh truncated to whole
// nanoseconds (75 Hz gives 13333333). An unknown rate of 0 counts as 60 Hz, and a longer minimum
// interval replaces the period even with swap control.
TEST(FramePacing, PeriodFromSwapControlRefreshRateAndMinimumInterval) {
    struct Case {
        const char* name;
        bool swapControlled;
        double refreshRateHz;
        int64_t minimumIntervalNs;
        int64_t periodNs;
    } const cases[] = {
        {"swap control: the swap paces, never the loop", true, 60, 0, 0},
        {"no swap control: one period of the monitor", false, 75, 0, 13333333},
        {"rate unknown: 60 Hz", false, 0, 0, 16666666},
        {"a longer minimum interval wins", false, 60, 40 * ms, 40 * ms},
        {"a shorter one does not", false, 60, 5 * ms, 16666666},
        {"a minimum interval also holds with swap control", true, 60, 40 * ms, 40 * ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.setDisplayPacing(c.swapControlled, c.refreshRateHz);
        pacer.setMinimumIntervalNs(c.minimumIntervalNs);
        EXPECT_EQ(pacer.periodNs(), c.periodNs);
        pacer.frameStarted(1000 * ms);
        // A period of 0 leaves no due time, reported as 0.
        EXPECT_EQ(pacer.nextFrameDueNs(), c.periodNs == 0 ? 0 : 1000 * ms + c.periodNs);
    }
}

// A frame late by less than one period keeps the 10 ms grid (1023 ms is still due at 1030). One
// late by more than a period, 1047 against 1030, starts a new grid from its own start at 1057.
TEST(FramePacing, FramesKeepToTheGridAndALateOneDoesNotBunchTheNext) {
    FramePacer pacer;
    pacer.setDisplayPacing(false, 100);  // a 10 ms period
    struct Step {
        const char* name;
        int64_t startNs;
        int64_t nextDueNs;
    } const steps[] = {
        {"first frame starts the grid", 1000 * ms, 1010 * ms},
        {"woken a little late: the grid holds", 1010 * ms + ms / 2, 1020 * ms},
        {"3 ms late: still no drift", 1023 * ms, 1030 * ms},
        {"a slot missed: a new grid from now, no catching up", 1047 * ms, 1057 * ms},
        {"then on the new grid", 1057 * ms, 1067 * ms},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        pacer.frameStarted(step.startNs);
        EXPECT_EQ(pacer.nextFrameDueNs(), step.nextDueNs);
    }
}

}  // namespace
