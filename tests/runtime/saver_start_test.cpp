#include "tests/support/process.h"
#include "tests/support/settings_store.h"
#include "tests/support/x_inspect.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr int failedStartExitCode = 0;

class SaverStart : public ::testing::Test {
protected:
    testsupport::ChildEnvironment environment(bool withDisplay) {
        testsupport::ChildEnvironment env{{{"XDG_CONFIG_HOME", config.path()}, {"SDL_AUDIODRIVER", "dummy"}}, {}};
        if (!withDisplay) env.unset.push_back("DISPLAY");
        return env;
    }

    testsupport::TempConfigHome config;
};

// The model is loaded before the window opens: a watch type without a model ends the run with
// its message alone, whatever the display.
TEST_F(SaverStart, AWatchTypeWithoutAModelEndsTheRunBeforeTheWindow) {
    testsupport::replaceStoredKey({{"WatchType", "5"}, {"resolution", "0"}, {"isAudioEnabled", "0"}});
    for (const char* mode : {"/s", "/t", "/p 1"}) {
        std::string standardError;
        int code = testsupport::runProgram({QUILLOMB_SCR_PATH, mode}, environment(false), std::chrono::seconds(30),
                                           &standardError);
        EXPECT_EQ(code, failedStartExitCode) << mode;
        EXPECT_EQ(standardError, "Error: Couldn't load the watch model\n") << mode;
    }
}

// Without a store the registry message comes first, then the watch runs on the defaults until
// a key ends it with exit code 0.
TEST_F(SaverStart, AFailedSettingsReadShowsItsMessageAndTheRunGoesOn) {
    testsupport::requireXServer();
    testsupport::Child saver({QUILLOMB_SCR_PATH, "/s"}, environment(true));
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"Return"})) << saver.standardError();
    const std::string window = testsupport::waitForWindow("^ $");
    ASSERT_FALSE(window.empty()) << "the watch window never came: " << saver.standardError();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(saver.running());
    EXPECT_TRUE(testsupport::pressKeysIn(window, {"space"}));
    EXPECT_EQ(saver.wait(std::chrono::seconds(20)), 0) << saver.standardError();
}

}  // namespace
