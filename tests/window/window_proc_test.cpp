// The window procedure fed with messages, no X server involved.
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/window_proc.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::MessageKind;
namespace vk = platform::vk;

class WindowProcTest : public testing::Test {
protected:
    // Clears DISPLAY so nothing reaches for an X server, swaps in a default runtime state and
    // drains the queue, so a quit posted earlier cannot be counted here.
    void SetUp() override {
        unsetenv("DISPLAY");
        runtimeState() = RuntimeState();
        quitPosted();
    }

    // Takes everything off the queue; true when the quit request was among it.
    static bool quitPosted() {
        bool quit = false;
        platform::Message message;
        while (platform::peekMessage(message)) quit = quit || message.kind == MessageKind::Quit;
        return quit;
    }

    // No window handle is passed, so saverWindowProc must handle every message the tests send
    // without a real window.
    static intptr_t send(MessageKind kind, uintptr_t wParam, intptr_t lParam = 0) {
        return saverWindowProc(nullptr, kind, wParam, lParam);
    }
};

struct KeyStroke {
    MessageKind kind;
    uintptr_t key;
};

// A key sequence, the draw mode it must leave and whether it must post the quit request.
struct KeyCase {
    const char* name;
    std::vector<KeyStroke> strokes;
    int32_t drawMode;
    bool quits;
};

constexpr MessageKind down = MessageKind::KeyDown, up = MessageKind::KeyUp;

// F1, F2 and F3 select modes 0, 1 and 4. A press of another key ends the run only while no
// function key is held: space quits after F2 is released, but not while F2 is held. Releases alone
// never quit, and code 4000 must be accepted though it is outside the key array.
TEST_F(WindowProcTest, KeysSwitchTheDrawModeOrEndTheRun) {
    const KeyCase cases[] = {
        {"F2 gives lines", {{down, vk::f2}}, 1, false},
        {"F3 gives triangles", {{down, vk::f2}, {up, vk::f2}, {down, vk::f3}}, 4, false},
        {"F1 gives points", {{down, vk::f1}}, 0, false},
        {"space with F2 held", {{down, vk::f2}, {down, vk::space}}, 1, false},
        {"space after F2 released", {{down, vk::f2}, {up, vk::f2}, {down, vk::space}}, 1, true},
        {"F1 before F2 before F3", {{down, vk::f3}, {down, vk::f2}, {down, vk::f1}, {down, 'A'}}, 0, false},
        {"Escape with F1 held is left to the loop", {{down, vk::f1}, {down, vk::escape}}, 0, false},
        {"auto-repeated F2", {{down, vk::f2}, {down, vk::f2}, {down, vk::f2}}, 1, false},
        {"Escape", {{down, vk::escape}}, 4, true},
        {"a letter", {{down, 'Q'}}, 4, true},
        {"Alt on its own is a key too", {{down, vk::menu}}, 4, true},
        {"a code beyond the key array", {{down, 4000}}, 4, true},
        {"a release alone", {{up, vk::space}, {up, 4000}}, 4, false},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        // The fixture runs SetUp once per test, so each case calls it itself; cases that pick no
        // mode therefore expect 4, the mode of a reset state.
        SetUp();
        for (const KeyStroke& stroke : keyCase.strokes) EXPECT_EQ(send(stroke.kind, stroke.key), 0);
        EXPECT_EQ(runtimeState().settingsRecord.drawMode, keyCase.drawMode);
        EXPECT_EQ(quitPosted(), keyCase.quits);
    }
}

// Press and release are tracked per key: releasing F2 clears only its slot while Escape stays
// down.
TEST_F(WindowProcTest, KeyArrayFollowsPressAndRelease) {
    send(down, vk::f2);
    send(down, vk::escape);
    EXPECT_TRUE(runtimeState().keys[vk::f2]);
    EXPECT_TRUE(runtimeState().keys[vk::escape]);
    send(up, vk::f2);
    EXPECT_FALSE(runtimeState().keys[vk::f2]);
    EXPECT_TRUE(runtimeState().keys[vk::escape]);
}

TEST_F(WindowProcTest, ActivationFollowsOnlyTheMinimisedFlag) {
    struct Case {
        uintptr_t activeState, minimised;
        bool active;
    } const cases[] = {
        {platform::activeState::active, 0, true},
        {platform::activeState::active, 1, false},
        {platform::activeState::inactive, 0, true},
        {platform::activeState::inactive, 1, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value makes each case prove the message changed the flag.
        runtimeState().active = !c.active;
        // The cases expect active to be the inverse of the minimised flag whatever the state, so
        // even an inactive notice leaves an unminimised run active.
        EXPECT_EQ(send(MessageKind::Activate, platform::makeLong(uint32_t(c.activeState), uint32_t(c.minimised))), 0);
        EXPECT_EQ(runtimeState().active, c.active) << c.activeState << " " << c.minimised;
    }
    EXPECT_FALSE(quitPosted());
}

TEST_F(WindowProcTest, CloseEndsTheRun) {
    EXPECT_EQ(send(MessageKind::Close, 0), 0);
    EXPECT_TRUE(quitPosted());
}

// Both commands must be answered with 0 and post no quit.
TEST_F(WindowProcTest, ScreensaverAndMonitorPowerRequestsAreSwallowed) {
    for (uintptr_t command : {platform::systemCommand::screenSave, platform::systemCommand::monitorPower}) {
        EXPECT_EQ(send(MessageKind::SystemCommand, command), 0);
    }
    EXPECT_FALSE(quitPosted());
}

// System keys, including a letter flagged by altHeldBit, must neither end the run nor enter the
// key array, unlike ordinary presses.
TEST_F(WindowProcTest, SystemKeysGoToDefaultProcessing) {
    send(MessageKind::SystemKeyDown, vk::f10);
    send(MessageKind::SystemKeyUp, vk::f10);
    send(MessageKind::SystemKeyDown, 'X', platform::altHeldBit);
    EXPECT_FALSE(quitPosted());
    EXPECT_FALSE(runtimeState().keys['X']);
}

// Distinct starting values show any hand moved, or two angles swapped, by a timer whose identifier
// is not handTimerId.
TEST_F(WindowProcTest, TimerOfAnotherIdentifierMovesNoHand) {
    RuntimeState& state = runtimeState();
    state.secondAngle = 1;
    state.minuteAngle = 2;
    state.hourAngle = 3;
    state.subHourAngle = 4;
    send(MessageKind::Timer, handTimerId + 1);
    EXPECT_EQ(state.secondAngle, 1);
    EXPECT_EQ(state.minuteAngle, 2);
    EXPECT_EQ(state.hourAngle, 3);
    EXPECT_EQ(state.subHourAngle, 4);
}

}  // namespace
