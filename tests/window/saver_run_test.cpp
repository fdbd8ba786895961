// The real Quillomb.scr under a private Xvfb, in each run mode, driven with xdotool.
#include "tests/support/process.h"
#include "tests/support/x_inspect.h"
#include "tests/support/x_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <fstream>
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
using testsupport::saveScreenshot;
using testsupport::screenFingerprint;
using testsupport::visibleWindow;

const std::string scriptDirectory = QUILLOMB_SOURCE_DIR "/tests/window/";
const std::string screenSize = "1280x1024";  // the test X server's
constexpr auto startTimeout = 20s;
constexpr auto endTimeout = 10s;

void pressKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    EXPECT_EQ(testsupport::runProgram(argv), 0);
}

bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout = startTimeout) {
    return testsupport::waitUntil(ready, timeout);
}

// "WIDTHxHEIGHT+X+Y" of a window, as xwininfo gives it.
std::string geometryOf(const std::string& window) {
    std::istringstream info(outputOf({"xwininfo", "-id", window}));
    std::string line, width, height, x, y;
    while (std::getline(info, line)) {
        const auto value = line.substr(line.find(':') + 1);
        if (line.find("Absolute upper-left X") != std::string::npos) x = value.substr(value.find_first_not_of(' '));
        if (line.find("Absolute upper-left Y") != std::string::npos) y = value.substr(value.find_first_not_of(' '));
        if (line.find("  Width:") != std::string::npos) width = value.substr(1);
        if (line.find("  Height:") != std::string::npos) height = value.substr(1);
    }
    return width + "x" + height + "+" + x + "+" + y;
}

// The screen's current size as RandR reports it.
std::string currentScreenSize() {
    const std::string text = outputOf({"xrandr"});
    const auto at = text.find("current ");
    if (at == std::string::npos) return "";
    std::istringstream words(text.substr(at + 8));
    std::string width, by, height;
    words >> width >> by >> height;
    return width + "x" + height.substr(0, height.find(','));
}

class SaverRunTest : public testing::Test {
protected:
    void SetUp() override { testsupport::requireXServer(); }

    // The settings store of the run, with the display-mode code, and the tick when `sound`.
    void writeSettings(int resolution, bool sound) {
        testsupport::runProgram({"mkdir", "-p", config_.path() + "/quillomb"});
        testsupport::writeFile(config_.path() + "/quillomb/user.reg",
                               "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n"
                               "\"pathToData\"=\"" + config_.path() + "/\"\n"
                               "\"isAudioEnabled\"=\"" + std::string(sound ? "1" : "0") + "\"\n"
                               "\"resolution\"=\"" + std::to_string(resolution) + "\"\n");
    }

    std::unique_ptr<Child> startSaver(const std::vector<std::string>& arguments, int resolution = 0,
                                      const char* audioDriver = nullptr,
                                      testsupport::ChildEnvironment environment = {}) {
        writeSettings(resolution, audioDriver != nullptr);
        std::vector<std::string> argv{QUILLOMB_SCR_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        environment.set["XDG_CONFIG_HOME"] = config_.path();
        if (audioDriver) environment.set["SDL_AUDIODRIVER"] = audioDriver;
        return std::make_unique<Child>(argv, environment);
    }

    // The id of the run's visible window (title " "), or "" when it does not come.
    static std::string waitForRunWindow(const std::string& name = "^ $") {
        return testsupport::waitForWindow(name, startTimeout);
    }

    testsupport::TempDir config_;
};

TEST_F(SaverRunTest, FullScreenRunHidesThePointerKeepsDrawModeKeysAndEndsOnAKey) {
    auto saver = startSaver({"/s"});
    const std::string window = waitForRunWindow();
    ASSERT_FALSE(window.empty()) << saver->standardError();
    EXPECT_EQ(geometryOf(window), screenSize + "+0+0");
    EXPECT_EQ(outputOf({scriptDirectory + "x_probe.py", "cursor"}), "0\n");

    pressKeys({"key", "F1", "F2", "F3"});
    pressKeys({"keydown", "F2", "key", "space", "keyup", "F2"});
    pressKeys({"mousemove", "100", "100", "click", "1", "mousemove", "600", "500"});
    EXPECT_TRUE(waitFor([&] { return colourCount("") > 1; }));
    ASSERT_TRUE(saver->running());
    saveScreenshot("", "saver_full_screen");

    pressKeys({"key", "a"});
    EXPECT_EQ(saver->wait(endTimeout), 0);
    EXPECT_GT(std::stoi(outputOf({scriptDirectory + "x_probe.py", "cursor"})), 0);
}

TEST_F(SaverRunTest, StartsFullScreenWhenTheServerRefusesTheFirstConnectionsAndNeverReconnects) {
    // The preloaded stand-in also refuses every connection made after one was closed, as a
    // server does while it resets for the loss of its last client.
    testsupport::ChildEnvironment environment{
        {{"LD_PRELOAD", REFUSED_X_CONNECTIONS_PATH}, {"REFUSED_X_CONNECTIONS", "2"},
         {"ASAN_OPTIONS", "verify_asan_link_order=0"}},
        {}};
    auto saver = startSaver({"/s"}, 0, nullptr, environment);
    const std::string window = waitForRunWindow();
    ASSERT_FALSE(window.empty()) << saver->standardError();
    EXPECT_EQ(geometryOf(window), screenSize + "+0+0");
    EXPECT_TRUE(waitFor([] { return colourCount("") > 1; }));
    EXPECT_EQ(visibleWindow("^ERROR$"), "");
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(endTimeout), 0);
    EXPECT_EQ(saver->standardError(), "");
}

TEST_F(SaverRunTest, WithoutAnXServerTheRunSaysSoAndEnds) {
    struct Case {
        const char* display;  // null: DISPLAY unset
        const char* shown;
    } const cases[] = {{":1299", ":1299"}, {nullptr, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        testsupport::ChildEnvironment environment;
        if (c.display) {
            environment.set["DISPLAY"] = c.display;
        } else {
            environment.unset.push_back("DISPLAY");
        }
        const auto started = std::chrono::steady_clock::now();
        auto saver = startSaver({"/s"}, 0, nullptr, environment);
        EXPECT_EQ(saver->wait(endTimeout), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        EXPECT_EQ(saver->standardError(),
                  "Quillomb.scr: cannot open the X display (DISPLAY=" + std::string(c.shown) + ")\n");
    }
}

TEST_F(SaverRunTest, AnyOtherKeyAndAltF4EndTheRun) {
    for (const char* key : {"Escape", "Return", "alt+F4"}) {
        SCOPED_TRACE(key);
        auto saver = startSaver({"/s"});
        ASSERT_FALSE(waitForRunWindow().empty()) << saver->standardError();
        pressKeys({"key", key});
        EXPECT_EQ(saver->wait(endTimeout), 0);
    }
}

TEST_F(SaverRunTest, SoundErrorDuringAFullScreenRunComesUpInFrontAndCanBeAnswered) {
    auto saver = startSaver({"/s"}, 0, "no-such-audio-driver");
    ASSERT_FALSE(waitForRunWindow().empty()) << saver->standardError();
    ASSERT_FALSE(waitForRunWindow("^ERROR$").empty()) << saver->standardError();
    saveScreenshot("", "saver_sound_error");
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"Return"}));
    EXPECT_TRUE(waitFor([] { return visibleWindow("^ERROR$").empty(); }, endTimeout));
    pressKeys({"key", "F2"});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(saver->running());
    pressKeys({"key", "a"});
    EXPECT_EQ(saver->wait(endTimeout), 0);
}

TEST_F(SaverRunTest, EveryRunEndsCleanlyOnTerminationSignals) {
    struct Case {
        const char* mode;
        int signal;
    } const cases[] = {{"/s", SIGTERM}, {"/s", SIGINT}, {"/s", SIGHUP}, {"/t", SIGTERM}, {"/p", SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " signal " << c.signal);
        const std::string before = screenFingerprint();
        auto saver = startSaver({c.mode});
        // Running means drawing: in its own window, or on the root window.
        if (c.mode == std::string("/s")) {
            ASSERT_FALSE(waitForRunWindow().empty());
        } else {
            ASSERT_TRUE(waitFor([&] { return screenFingerprint() != before; }));
        }
        ASSERT_TRUE(saver->running()) << saver->standardError();
        saver->signal(c.signal);
        EXPECT_EQ(saver->wait(endTimeout), 0) << saver->standardError();
    }
}

// True once the process has its own handler for the signal (its start-up has begun).
bool catchesSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

TEST_F(SaverRunTest, ASignalDuringStartUpEndsTheRun) {
    auto saver = startSaver({"/s"});
    ASSERT_TRUE(waitFor([&] { return catchesSignal(saver->pid(), SIGTERM); }));
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(endTimeout), 0) << saver->standardError();
    EXPECT_EQ(currentScreenSize(), screenSize);
}

// A box that is up goes away on the signal and the run ends at once, the mode put back; a
// second signal while the first is handled changes nothing.
TEST_F(SaverRunTest, ASignalEndsTheRunWhileAMessageBoxIsUp) {
    Child modes({"sh", "-c", "sleep 600 | " + scriptDirectory + "randr_modes.py 1024x768"});
    ASSERT_TRUE(waitFor([&] { return modes.standardOutput() == "ready\n"; }));
    struct Case {
        const char* name;
        int resolution;  // 8: 1024 × 768; 9: 1152 × 864, which has no mode here
        const char* audioDriver;
        int signal;
        bool twice;
    } const cases[] = {
        {"the refused-mode question", 9, nullptr, SIGTERM, true},
        {"Sound error over a switched mode", 8, "no-such-audio-driver", SIGINT, false},
        {"Sound error, hang-up", 8, "no-such-audio-driver", SIGHUP, false},
    };
    // The leak check at the end of a sanitized run takes seconds of its own; other runs do it.
    const testsupport::ChildEnvironment environment{{{"ASAN_OPTIONS", "detect_leaks=0"}}, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saver = startSaver({"/s"}, c.resolution, c.audioDriver, environment);
        ASSERT_FALSE(waitForRunWindow("^ERROR$").empty()) << saver->standardError();
        saver->signal(c.signal);
        if (c.twice) saver->signal(c.signal);
        EXPECT_EQ(saver->wait(2s), 0) << saver->standardError();
        EXPECT_EQ(visibleWindow("^ERROR$"), "");
        EXPECT_TRUE(waitFor([] { return currentScreenSize() == screenSize; }, endTimeout)) << currentScreenSize();
    }
}

// Without a window of its own the run draws on the whole screen, and takes its last frame away
// when it ends: the screen is as it was before.
TEST_F(SaverRunTest, DirectRunsDrawOnTheRootWindowAndClearItAtTheEnd) {
    for (const char* mode : {"/t", "/p"}) {
        SCOPED_TRACE(mode);
        const std::string before = screenFingerprint();
        auto saver = startSaver({mode});
        EXPECT_TRUE(waitFor([&] { return screenFingerprint() != before; }));
        saveScreenshot("", std::string("saver_direct") + (mode[1] == 'p' ? "_preview" : ""));
        EXPECT_TRUE(saver->running());
        saver->signal(SIGTERM);
        EXPECT_EQ(saver->wait(endTimeout), 0) << saver->standardError();
        EXPECT_TRUE(waitFor([&] { return screenFingerprint() == before; }, endTimeout)) << "the last frame stays";
    }
}

// The geometry of the preview window inside the host, "" while there is none. xwininfo lists a
// child as: 0x400002 " ": ()  600x200+0+0  +100+100
std::string childGeometry(const PreviewHost& host) {
    const std::string tree = outputOf({"xwininfo", "-children", "-id", host.id()});
    const std::string label = "\" \": ()";
    const auto at = tree.find(label);
    if (at == std::string::npos) return std::string();
    std::istringstream rest(tree.substr(at + label.size()));
    std::string geometry;
    rest >> geometry;
    return geometry;
}

TEST_F(SaverRunTest, PreviewFillsTheParentFollowsItsSizeAndEndsWithIt) {
    PreviewHost host;
    ASSERT_FALSE(host.id().empty());
    auto saver = startSaver({"/p", host.id()}, 10);
    auto childGeometry = [&] { return ::childGeometry(host); };
    EXPECT_TRUE(waitFor([&] { return childGeometry() == "400x300+0+0"; })) << childGeometry();
    EXPECT_TRUE(waitFor([&] { return colourCount(host.id()) > 1; }));
    saveScreenshot(host.id(), "saver_preview");

    host.command("resize 600 200");
    EXPECT_TRUE(waitFor([&] { return childGeometry() == "600x200+0+0"; }, endTimeout)) << childGeometry();
    saveScreenshot(host.id(), "saver_preview_resized");

    host.command("destroy");
    EXPECT_EQ(saver->wait(endTimeout), 0) << saver->standardError();
}

// The preview keeps to the largest drawable the GL takes (16384 on each side here), also when
// its parent grows beyond it later, and goes on drawing.
TEST_F(SaverRunTest, PreviewOfAParentLargerThanTheGlTakesDrawsAtTheLargestSize) {
    struct Case {
        const char* hostSize;
        const char* resize;  // then the host takes this size
        const char* childBefore;
        const char* childAfter;
    };
    const Case cases[] = {
        {"16385x300", "300 16390", "16384x300+0+0", "300x16384+0+0"},
        {"300x200", "20000 200", "300x200+0+0", "16384x200+0+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostSize);
        PreviewHost host(c.hostSize);
        ASSERT_FALSE(host.id().empty());
        const std::string before = screenFingerprint();
        auto saver = startSaver({"/p", host.id()});
        EXPECT_TRUE(waitFor([&] { return childGeometry(host) == c.childBefore; })) << childGeometry(host);
        EXPECT_TRUE(waitFor([&] { return screenFingerprint() != before; }));
        host.command(std::string("resize ") + c.resize);
        EXPECT_TRUE(waitFor([&] { return childGeometry(host) == c.childAfter; }, endTimeout)) << childGeometry(host);
        std::this_thread::sleep_for(1s);  // frames at the new size
        EXPECT_TRUE(saver->running()) << saver->standardError();
        host.command("destroy");
        EXPECT_EQ(saver->wait(endTimeout), 0) << saver->standardError();
    }
}

TEST_F(SaverRunTest, PreviewOfAWindowThatIsNotThereSaysSo) {
    auto saver = startSaver({"/p", "4711"});
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"Return"})) << saver->standardError();  // "Window Creation Error."
    EXPECT_EQ(saver->wait(endTimeout), 0);
}

TEST_F(SaverRunTest, RefusedModeAnsweredYesGivesAWindowOfTheAskedSize) {
    auto saver = startSaver({"/s"}, 8);  // 1024 × 768: the test server has no such mode
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"alt+y"})) << saver->standardError();
    const std::string window = waitForRunWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(geometryOf(window), "1024x768+0+0");
    EXPECT_EQ(currentScreenSize(), screenSize);
    EXPECT_TRUE(waitFor([&] { return colourCount(window) > 1; }));
    saveScreenshot(window, "saver_windowed");
    EXPECT_TRUE(testsupport::pressKeysIn(window, {"x"}));
    EXPECT_EQ(saver->wait(endTimeout), 0);
}

TEST_F(SaverRunTest, RefusedModeAnsweredNoCloses) {
    auto saver = startSaver({"/s"}, 8);
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"alt+n"})) << saver->standardError();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"Return"})) << saver->standardError();  // "Program Will Now Close."
    EXPECT_EQ(saver->wait(endTimeout), 0);
}

// A run whose change is refused while another shows its switched mode takes no part in putting
// the desktop back: when the switched run ends, the desktop's own mode returns at once, though
// the refused run goes on in its window.
TEST_F(SaverRunTest, ARefusedRunBesideASwitchedOneLeavesTheRestoreToIt) {
    Child modes({"sh", "-c", "sleep 600 | " + scriptDirectory + "randr_modes.py 640x480"});
    ASSERT_TRUE(waitFor([&] { return modes.standardOutput() == "ready\n"; }));
    auto switched = startSaver({"/s"}, 6);  // 640 × 480
    ASSERT_TRUE(waitFor([] { return currentScreenSize() == "640x480"; })) << switched->standardError();
    ASSERT_FALSE(waitForRunWindow().empty());
    auto refused = startSaver({"/s"}, 8);  // 1024 × 768: the test server has no such mode
    ASSERT_TRUE(testsupport::answerWindow("^ERROR$", {"alt+y"})) << refused->standardError();
    switched->signal(SIGTERM);
    EXPECT_EQ(switched->wait(endTimeout), 0);
    EXPECT_TRUE(waitFor([] { return currentScreenSize() == screenSize; }, endTimeout)) << currentScreenSize();
    EXPECT_TRUE(refused->running());
    refused->signal(SIGTERM);
    EXPECT_EQ(refused->wait(endTimeout), 0);
}

TEST_F(SaverRunTest, SwitchedModeIsRestoredOnEveryWayOut) {
    Child modes({"sh", "-c", "sleep 600 | " + scriptDirectory + "randr_modes.py 1024x768"});
    ASSERT_TRUE(waitFor([&] { return modes.standardOutput() == "ready\n"; }));
    enum class End { Key, Kill, LostConnection };
    for (const End end : {End::Key, End::Kill, End::LostConnection}) {
        SCOPED_TRACE(int(end));
        auto saver = startSaver({"/s"}, 8);
        const std::string window = waitForRunWindow();
        ASSERT_FALSE(window.empty()) << saver->standardError();
        EXPECT_EQ(currentScreenSize(), "1024x768");
        EXPECT_EQ(geometryOf(window), "1024x768+0+0");
        switch (end) {
        case End::Key:
            EXPECT_TRUE(waitFor([] { return colourCount("") > 1; }));
            saveScreenshot("", "saver_switched_mode");
            pressKeys({"key", "Escape"});
            EXPECT_EQ(saver->wait(endTimeout), 0);
            break;
        case End::Kill:
            saver->signal(SIGKILL);
            saver->wait(endTimeout);
            break;
        case End::LostConnection:  // the server drops the program's connection
            testsupport::runProgram({"xkill", "-id", window});
            EXPECT_EQ(saver->wait(endTimeout), 1);
            break;
        }
        EXPECT_TRUE(waitFor([] { return currentScreenSize() == screenSize; }, endTimeout)) << currentScreenSize();
    }
}

// Two full-screen runs of different sizes that overlap: whichever ends first, the last one out
// puts back the desktop's own mode, never the mode the other run had switched to.
TEST_F(SaverRunTest, OverlappingRunsPutBackTheDesktopsOwnMode) {
    Child modes({"sh", "-c", "sleep 600 | " + scriptDirectory + "randr_modes.py 640x480 800x600"});
    ASSERT_TRUE(waitFor([&] { return modes.standardOutput() == "ready\n"; }));
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first run ends first" : "the second run ends first");
        auto first = startSaver({"/s"}, 6);  // 640 × 480
        ASSERT_TRUE(waitFor([] { return currentScreenSize() == "640x480"; })) << first->standardError();
        ASSERT_FALSE(waitForRunWindow().empty());
        auto second = startSaver({"/s"}, 7);  // 800 × 600; the first run has read its settings

        ASSERT_TRUE(waitFor([] { return currentScreenSize() == "800x600"; })) << second->standardError();
        Child& early = firstEndsFirst ? *first : *second;
        Child& late = firstEndsFirst ? *second : *first;
        early.signal(SIGTERM);
        EXPECT_EQ(early.wait(endTimeout), 0);
        EXPECT_TRUE(late.running());
        late.signal(SIGTERM);
        EXPECT_EQ(late.wait(endTimeout), 0);
        EXPECT_TRUE(waitFor([] { return currentScreenSize() == screenSize; }, endTimeout)) << currentScreenSize();
        EXPECT_EQ(outputOf({"xprop", "-root", "_QUILLOMB_DESKTOP_MODE"}).find("INTEGER"), std::string::npos)
            << "the record outlives the runs";
    }
}

}  // namespace
