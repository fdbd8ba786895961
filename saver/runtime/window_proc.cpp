/*
 * Handles the saver window's messages, all against the one shared RuntimeState. Key presses end
 * the run unless a draw-mode key is held. Minimising stops drawing through `active`, and the hand
 * timer advances the hands. Messages not fully handled here fall through to the default procedure.
 */
#include "saver/runtime/window_proc.h"

#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/hand_clock.h"
#include "saver/runtime/runtime_state.h"

#include <GL/gl.h>
#include <type_traits>

namespace {

// Keys that, while held, make a key press switch the drawing primitive instead of ending
// the run; looked at in this order.
struct DrawModeKey {
    // Virtual-key code, an index into RuntimeState::keys.
    uint8_t key;
    // GL primitive passed to setDrawMode.
    int32_t drawMode;
};
constexpr DrawModeKey drawModeKeys[] = {
    {platform::vk::f1, GL_POINTS},
    {platform::vk::f2, GL_LINES},
    {platform::vk::f3, GL_TRIANGLES},
};

// 256, the size of the keys array, used to bound every key code before indexing.
constexpr uintptr_t keyCount = std::extent_v<decltype(RuntimeState::keys)>;

// The pressed key is recorded first, so pressing F2 alone counts as held and sets GL_LINES. Any
// other key quits. A code of 256 or more is not stored but still quits.
void pressKey(RuntimeState& state, uintptr_t key) {
    if (key < keyCount) state.keys[key] = true;
    for (const DrawModeKey& drawModeKey : drawModeKeys) {
        if (state.keys[drawModeKey.key]) {
            state.settingsRecord.setDrawMode(drawModeKey.drawMode);
            return;
        }
    }
    platform::postQuitMessage(0);
}

}  // namespace

intptr_t saverWindowProc(platform::WindowHandle window, platform::MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    RuntimeState& state = runtimeState();
    switch (kind) {
    case platform::MessageKind::Size:
        // The low word is the new width and the high word the height.
        resizeScene(int(platform::lowWord(uintptr_t(lParam))), int(platform::highWord(uintptr_t(lParam))));
        return 0;
    case platform::MessageKind::Activate:
        // A non-zero high word means minimised, which makes `active` false and stops the main loop
        // from drawing.
        state.active = platform::highWord(wParam) == 0;
        return 0;
    case platform::MessageKind::Close:
        platform::postQuitMessage(0);
        return 0;
    case platform::MessageKind::KeyDown:
        pressKey(state, wParam);
        return 0;
    case platform::MessageKind::KeyUp:
        if (wParam < keyCount) state.keys[wParam] = false;
        return 0;
    case platform::MessageKind::SystemCommand:
        // These two requests are answered here and kept from the default procedure; other system
        // commands pass on.
        if (wParam == platform::systemCommand::screenSave || wParam == platform::systemCommand::monitorPower) return 0;
        break;
    case platform::MessageKind::Timer:
        // Timers other than the hand timer, and the hand timer too after advancing, still reach
        // the default procedure.
        if (wParam == handTimerId) advanceHands(state, readClocks());
        break;
    default:
        break;
    }
    return platform::defaultWindowProcedure(window, kind, wParam, lParam);
}
