// The main loop: with posted messages and a counting frame function and no X server, and with
// a real window on the private Xvfb while it waits between paced frames.
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/timer.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "saver/runtime/frame_pacing.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/hand_clock.h"
#include "saver/runtime/main_loop.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/window_proc.h"
#include "tests/support/process.h"
#include "tests/support/x_server.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

int framesDrawn = 0;
int framesAllowed = 0;

bool countFrame(RuntimeState&) { return ++framesDrawn < framesAllowed; }

struct LoopCase {
    const char* name;
    bool active;
    bool escapeHeld;
    int quitCode;  // posted before the loop when >= 0
    int framesAllowed;
    int exitCode;
    int framesDrawn;
};

TEST(MainLoop, EndsOnQuitEscapeOrALastFrame) {
    unsetenv("DISPLAY");
    const LoopCase cases[] = {
        {"quit request", true, false, 7, 100, 7, 0},
        {"drawFrame says stop", true, false, -1, 3, 0, 3},
        {"Escape held", true, true, -1, 100, 0, 1},
        {"minimised: no frames, Escape still counts", false, true, -1, 100, 0, 0},
    };
    for (const LoopCase& loopCase : cases) {
        SCOPED_TRACE(loopCase.name);
        RuntimeState state;
        state.active = loopCase.active;
        state.keys[platform::vk::escape] = loopCase.escapeHeld;
        if (loopCase.quitCode >= 0) platform::postQuitMessage(loopCase.quitCode);
        framesDrawn = 0;
        framesAllowed = loopCase.framesAllowed;
        EXPECT_EQ(runMainLoop(state, countFrame), loopCase.exitCode);
        EXPECT_EQ(framesDrawn, loopCase.framesDrawn);
    }
}

// A real window on the private Xvfb with the run's window procedure, and a frame interval far
// longer than any test, so that the loop spends the test waiting for its second frame.
class PacedLoopTest : public testing::Test {
protected:
    static constexpr int64_t frameIntervalUs = 60 * 1000000;
    static constexpr int64_t keyAfterMs = 1000;

    void SetUp() override {
        testsupport::requireXServer();
        ASSERT_TRUE(platform::registerWindowClass(className, saverWindowProc));
        platform::WindowRequest request;
        request.className = className;
        request.title = "pacing";
        request.width = request.height = 64;
        window_ = platform::createWindow(request);
        ASSERT_NE(window_, nullptr);
        platform::showWindow(window_);
        platform::setForegroundWindow(window_);
        sampleClock(runtimeState(), readClocks());
        setMinimumFrameInterval(frameIntervalUs);
        framesDrawn = 0;
        framesAllowed = 1000;
    }

    void TearDown() override {
        setMinimumFrameInterval(0);
        platform::destroyWindow(window_);
        platform::unregisterWindowClass(className);
    }

    // Runs the loop until a key, pressed `keyAfterMs` after the start, ends it; its duration.
    static int64_t runUntilKeyPressMs() {
        testsupport::Child keyPress({"sh", "-c", "sleep " + std::to_string(keyAfterMs / 1000.0) + "; xdotool key x"});
        const int64_t startMs = platform::monotonicMilliseconds();
        EXPECT_EQ(runMainLoop(runtimeState(), countFrame), 0);
        const int64_t elapsedMs = platform::monotonicMilliseconds() - startMs;
        EXPECT_EQ(keyPress.wait(std::chrono::seconds(10)), 0);
        return elapsedMs;
    }

    static constexpr const char* className = "PacingTest";
    platform::WindowHandle window_ = nullptr;
};

TEST_F(PacedLoopTest, AKeyPressedDuringTheWaitEndsTheRunAtOnce) {
    constexpr int64_t nanosecondsPerMillisecond = 1000000;
    const int64_t elapsedMs = runUntilKeyPressMs();
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_GE(elapsedMs, keyAfterMs);
    EXPECT_LT(elapsedMs * nanosecondsPerMillisecond, framePacer().periodNs() / 2) << "the key waited for the frame";
}

TEST_F(PacedLoopTest, TheHandsFollowTheTimerNotTheFrames) {
    platform::setTimer(window_, handTimerId, handTimerPeriodMs);
    const float startSecondAngle = runtimeState().secondAngle;
    runUntilKeyPressMs();
    EXPECT_EQ(framesDrawn, 1);
    // 0.6 degrees a tick, 10 ticks a second; a few may be lost to a slow start of xdotool.
    EXPECT_GE(runtimeState().secondAngle - startSecondAngle, 0.6f * 8);
}

}  // namespace
