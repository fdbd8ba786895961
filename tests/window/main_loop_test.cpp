// The main loop with posted messages and a counting frame function, no X server involved.
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "saver/runtime/main_loop.h"
#include "saver/runtime/runtime_state.h"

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

}  // namespace
