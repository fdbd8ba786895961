// The real `quillomb` under a private Xvfb, started the ways screensaver hosts start it.
#include "tests/support/process.h"
#include "tests/support/x_inspect.h"
#include "tests/support/x_server.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::Child;
using testsupport::colourCount;
using testsupport::outputOf;
using testsupport::PreviewHost;
using testsupport::screenFingerprint;
using testsupport::visibleWindow;

// Helper script that answers questions about the X server, such as "keyboard" and "cursor", on its
// standard output.
const std::string probe = QUILLOMB_SOURCE_DIR "/tests/window/x_probe.py";
// Bound for the program to start drawing; endTimeout bounds shutdown and the wait for the screen
// to clear.
constexpr auto startTimeout = 30s;
constexpr auto endTimeout = 10s;

// Turns the preview host's decimal id into 0x-prefixed hex for the cases that name it so;
// std::stoul throws on text that is not a number.
std::string hex(const std::string& decimal) {
    std::ostringstream text;
    text << "0x" << std::hex << std::stoul(decimal);
    return text.str();
}

// The processes whose parent is `pid`, one a line.
std::string childrenOf(pid_t pid) { return outputOf({"pgrep", "-P", std::to_string(pid)}); }

bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout = startTimeout) {
    return testsupport::waitUntil(ready, timeout);
}

class HostedRunTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::requireXServer();
        // The store lives at <config>/quillomb/user.reg, and pathToData names the config directory
        // itself, with sound on and resolution 0.
        testsupport::runProgram({"mkdir", "-p", config_.path() + "/quillomb"});
        testsupport::writeFile(config_.path() + "/quillomb/user.reg",
                               "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n"
                               "\"pathToData\"=\"" + config_.path() + "/\"\n"
                               "\"isAudioEnabled\"=\"1\"\n\"resolution\"=\"0\"\n");
    }

    // `hostWindow` goes into XSCREENSAVER_WINDOW unless empty; the sound goes nowhere unless
    // `audioDriver` says otherwise.
    std::unique_ptr<Child> startHosted(const std::vector<std::string>& arguments, const std::string& hostWindow = "",
                                       const std::string& audioDriver = "dummy") {
        std::vector<std::string> argv{QUILLOMB_HOSTED_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // Sound goes to the named SDL driver, and XSCREENSAVER_WINDOW is removed from the
        // inherited environment unless a host window is given.
        testsupport::ChildEnvironment environment{{{"XDG_CONFIG_HOME", config_.path()}, {"SDL_AUDIODRIVER", audioDriver}},
                                                  {"XSCREENSAVER_WINDOW"}};
        if (!hostWindow.empty()) {
            environment.set["XSCREENSAVER_WINDOW"] = hostWindow;
            // Setting the variable replaces the request to unset it, so the two lists never name
            // the same variable.
            environment.unset.clear();
        }
        return std::make_unique<Child>(argv, environment);
    }

    testsupport::TempDir config_;
};

TEST_F(HostedRunTest, EveryWayOfNamingTheHostWindowDrawsThereAndSigtermEndsTheRun) {
    struct Case {
        const char* name;
        bool optionWindow;  // else the variable
        bool hexadecimal;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"variable alone, decimal", false, false, {}},
        {"variable with --root, hex", false, true, {"--root"}},
        {"-window-id hex", true, true, {"-window-id"}},
        {"--window-id decimal", true, false, {"--window-id"}},
    };
    // Each case gets its own host window and run, so nothing left from one case can satisfy the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewHost host;
        ASSERT_FALSE(host.id().empty());
        // host.id() is decimal; the hex cases convert it, while colourCount keeps the decimal
        // form.
        const std::string id = c.hexadecimal ? hex(host.id()) : host.id();
        std::vector<std::string> options = c.options;
        if (c.optionWindow) options.push_back(id);
        auto run = startHosted(options, c.optionWindow ? "" : id);
        // More than one colour means the program has drawn into the host window.
        ASSERT_TRUE(waitFor([&] { return colourCount(host.id()) > 1; })) << run->standardError();
        // The keyboard must stay ungrabbed while the program draws in a host window.
        EXPECT_EQ(outputOf({probe, "keyboard"}), "free\n");
        // The run must have no child processes.
        EXPECT_EQ(childrenOf(run->pid()), "");
        run->signal(SIGTERM);
        // SIGTERM ends the run with status 0 and nothing on standard error.
        EXPECT_EQ(run->wait(endTimeout), 0) << run->standardError();
        EXPECT_EQ(run->standardError(), "");
    }
    testsupport::saveScreenshot("", "hosted_in_host_window");
}

TEST_F(HostedRunTest, RootWithoutAHostWindowDrawsOnTheScreenAndSigtermClearsIt) {
    // The run must change this fingerprint, and after SIGTERM the screen must come back to it.
    const std::string before = screenFingerprint();
    auto run = startHosted({"-root", "-no-sound"});
    ASSERT_TRUE(waitFor([&] { return screenFingerprint() != before; })) << run->standardError();
    EXPECT_EQ(outputOf({probe, "keyboard"}), "free\n");
    run->signal(SIGTERM);
    EXPECT_EQ(run->wait(endTimeout), 0) << run->standardError();
    EXPECT_TRUE(waitFor([&] { return screenFingerprint() == before; }, endTimeout)) << "the last frame stays";
    EXPECT_EQ(run->standardError(), "");
}

TEST_F(HostedRunTest, FpsReportsTheFrameRateThatDelayHoldsDown) {
    PreviewHost host;
    auto run = startHosted({"-fps", "-delay", "100000"}, host.id());  // at most 10 frames a second
    std::string error;
    // Polls standard error until a whole line has arrived, keeping the text in error.
    ASSERT_TRUE(waitFor([&] { return (error = run->standardError()).find('\n') != std::string::npos; }))
        << "no frame rate written";
    double rate = 0;
    // The line must parse as the program's rate report.
    ASSERT_EQ(std::sscanf(error.c_str(), "quillomb: %lf frames per second\n", &rate), 1) << error;
    // Above 1 so frames really are drawn, at most 10.5 to allow some slack over the 10 the delay
    // permits.
    EXPECT_GT(rate, 1.0);
    EXPECT_LE(rate, 10.5);
    run->signal(SIGTERM);
    EXPECT_EQ(run->wait(endTimeout), 0) << run->standardError();
}

TEST_F(HostedRunTest, AFailingSoundDeviceIsALineOnStandardErrorAndTheWatchGoesOn) {
    PreviewHost host;
    // An SDL driver name that does not exist, so opening the sound device fails.
    auto run = startHosted({"-sound"}, host.id(), "no-such-audio-driver");
    ASSERT_TRUE(waitFor([&] { return run->standardError().find("quillomb: Sound error\n") != std::string::npos; }))
        << run->standardError();
    ASSERT_TRUE(waitFor([&] { return colourCount(host.id()) > 1; }));
    // No error window may appear; the failure is only a line on standard error.
    EXPECT_EQ(visibleWindow("^ERROR$"), "");
    // Still drawing: the swinging light and the motion change the picture from frame to frame.
    const std::string picture = outputOf({"sh", "-c", "xwd -silent -id " + host.id() + " | md5sum"});
    EXPECT_TRUE(waitFor([&] { return outputOf({"sh", "-c", "xwd -silent -id " + host.id() + " | md5sum"}) != picture; }));
    EXPECT_TRUE(run->running());
    run->signal(SIGTERM);
    EXPECT_EQ(run->wait(endTimeout), 0) << run->standardError();
}

TEST_F(HostedRunTest, SigkillLeavesTheHostWindowAsItWas) {
    PreviewHost host;
    auto run = startHosted({}, host.id());
    ASSERT_TRUE(waitFor([&] { return colourCount(host.id()) > 1; })) << run->standardError();
    // Taken before the kill, while the program still runs.
    const std::string children = childrenOf(run->pid());
    run->signal(SIGKILL);
    // 128 plus the signal number is the status expected for a child killed by that signal.
    EXPECT_EQ(run->wait(endTimeout), 128 + SIGKILL);
    EXPECT_EQ(children, "");
    // The server takes our child window away with the connection; the host's stays.
    EXPECT_TRUE(waitFor([&] { return outputOf({"xwininfo", "-children", "-id", host.id()}).find("0 children") != std::string::npos; },
                        endTimeout));
}

TEST_F(HostedRunTest, WithoutAHostWindowItOpensAnOrdinaryWindowAndRegistryErrorsGoToStandardError) {
    // Without the store file the read fails, and the message must go to standard error.
    testsupport::runProgram({"rm", config_.path() + "/quillomb/user.reg"});
    auto run = startHosted({"-no-sound"});
    std::string window;
    // Waits for a visible window whose name is a single space.
    ASSERT_TRUE(waitFor([&] { return !(window = visibleWindow("^ $")).empty(); })) << run->standardError();
    EXPECT_TRUE(waitFor([&] { return colourCount(window) > 1; }));
    EXPECT_GT(std::stoi(outputOf({probe, "cursor"})), 0);
    EXPECT_EQ(outputOf({probe, "keyboard"}), "free\n");
    EXPECT_EQ(visibleWindow("^ERROR$"), "");
    run->signal(SIGTERM);
    EXPECT_EQ(run->wait(endTimeout), 0) << run->standardError();
    EXPECT_EQ(run->standardError(), "quillomb: Error accessing to registry. Please reinstall application\n");
}

TEST_F(HostedRunTest, WithoutAnXServerItSaysSoUnderItsOwnName) {
    std::string error;
    // DISPLAY names :1299, where the test expects no server to answer.
    const testsupport::ChildEnvironment noServer{{{"XDG_CONFIG_HOME", config_.path()}, {"DISPLAY", ":1299"}},
                                                 {"XSCREENSAVER_WINDOW"}};
    EXPECT_EQ(testsupport::runProgram({QUILLOMB_HOSTED_PATH, "-no-sound"}, noServer, endTimeout, &error), 1);
    EXPECT_EQ(error, "quillomb: cannot open the X display (DISPLAY=:1299)\n");
}

TEST_F(HostedRunTest, HelpAndUsageErrors) {
    std::string error;
    EXPECT_EQ(testsupport::runProgram({QUILLOMB_HOSTED_PATH, "--help"}, {}, endTimeout, &error), 0);
    EXPECT_EQ(error, "");
    // An out-of-range speed gives status 2 and a message followed by the usage text.
    EXPECT_EQ(testsupport::runProgram({QUILLOMB_HOSTED_PATH, "-speed", "11"}, {}, endTimeout, &error), 2);
    EXPECT_EQ(error.rfind("quillomb: bad value for speed: 11\nusage: quillomb", 0), 0u) << error;
    // A variable that is not a window id also ends with status 2.
    EXPECT_EQ(testsupport::runProgram({QUILLOMB_HOSTED_PATH}, {{{"XSCREENSAVER_WINDOW", "none"}}, {}}, endTimeout, &error), 2);
    EXPECT_EQ(error.rfind("quillomb: XSCREENSAVER_WINDOW is not a window id: none\n", 0), 0u) << error;
}

}  // namespace
