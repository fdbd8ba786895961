/*
 * Tests showMessageBox in three ways. Under an X server, a helper thread answers real dialogs with
 * keys. Without a display, the settings program's message must reach standard error. With a
 * recorder installed, calls go to the recorder instead of a dialog.
 */
#include "platform/message_box.h"

#include "tests/support/process.h"
#include "tests/support/x_inspect.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Waits for the window with the caption, gives it the focus and presses the keys, as a user
// would, again while the window stays (a key can arrive before the toolkit takes the focus).
std::future<void> answerWindow(const std::string& caption, const std::string& keys) {
    // Runs on its own thread because showMessageBox blocks the calling thread until the dialog
    // closes.
    return std::async(std::launch::async, [=] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool pressed = false;
        while (std::chrono::steady_clock::now() < deadline) {
            // The caption is anchored at both ends, so only a window with exactly this title
            // matches.
            const std::string window = testsupport::visibleWindow("^" + caption + "$");
            if (!window.empty()) {
                // Keys are sent again on every poll while the window stays, since early presses
                // may be lost.
                testsupport::pressKeysIn(window, {keys});
                pressed = true;
            } else if (pressed) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
}

TEST(MessageBox, TheDialogReturnsTheButtonThatWasPressed) {
    testsupport::requireXServer();
    struct Case {
        const char* caption;
        platform::MessageButtons buttons;
        const char* keys;
        platform::MessageAnswer expected;
    };
    // Return takes the default button (Yes when there are two), alt+n uses the No mnemonic, and
    // Escape closes the box, which answers No.
    const Case cases[] = {
        {"Quillomb OK box", platform::MessageButtons::Ok, "Return", platform::MessageAnswer::Ok},
        {"Quillomb Yes default", platform::MessageButtons::YesNo, "Return", platform::MessageAnswer::Yes},
        {"Quillomb No by mnemonic", platform::MessageButtons::YesNo, "alt+n", platform::MessageAnswer::No},
        {"Quillomb No by closing", platform::MessageButtons::YesNo, "Escape", platform::MessageAnswer::No},
    };
    for (const Case& c : cases) {
        std::future<void> user = answerWindow(c.caption, c.keys);
        platform::MessageAnswer answer = platform::showMessageBox(
            "Use windowed mode\ninstead?", c.caption, platform::MessageIcon::Warning, c.buttons);
        // Waits for the helper thread to end and rethrows anything it threw.
        user.get();
        EXPECT_EQ(answer, c.expected) << c.caption;
    }
}

TEST(MessageBox, WithoutADisplayTheTextGoesToStandardErrorAndTheDefaultAnswerIsGiven) {
    // settings.exe with no store shows the registry message; without a display it cannot.
    testsupport::TempDir config;
    std::string standardError;
    // Runs with an empty configuration folder. The second list names the display variables, so the
    // program starts without a display.
    int code = testsupport::runProgram({SETTINGS_EXE_PATH, "-c"},
                                       {{{"XDG_CONFIG_HOME", config.path()}}, {"DISPLAY", "WAYLAND_DISPLAY"}},
                                       std::chrono::seconds(20), &standardError);
    EXPECT_EQ(code, 0);
    // The text must reach standard error in full, with its trailing newline.
    EXPECT_NE(standardError.find("ERROR: Error accessing to registry. Please reinstall application\n"),
              std::string::npos)
        << standardError;
}

TEST(MessageBox, TheRecorderTakesEveryMessageWhileSet) {
    std::vector<std::string> seen;
    // While set, the recorder is called in place of a dialog, and its return value becomes the
    // answer.
    platform::setMessageRecorder([&](const std::string& text, const std::string& caption, platform::MessageIcon,
                                     platform::MessageButtons) {
        seen.push_back(caption + "|" + text);
        return platform::MessageAnswer::No;
    });
    EXPECT_EQ(platform::showMessageBox("t", "c", platform::MessageIcon::Question, platform::MessageButtons::YesNo),
              platform::MessageAnswer::No);
    // The recorder captures seen by reference, so it is removed before seen goes out of scope and
    // before later tests show real boxes.
    platform::setMessageRecorder(nullptr);
    // One call, recorded as caption|text.
    EXPECT_EQ(seen, std::vector<std::string>{"c|t"});
}

}  // namespace
