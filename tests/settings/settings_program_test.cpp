// The real settings.exe under Xvfb, driven with the keyboard, against a temporary store.
#include "platform/registry.h"
#include "tests/support/process.h"
#include "tests/support/settings_store.h"
#include "tests/support/x_inspect.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr const char* settingsTitle = "^Settings. Quillomb 1.0$";
constexpr const char* messageTitle = "^ERROR$";
constexpr auto windowTimeout = 20s;
constexpr auto exitTimeout = 10s;
constexpr auto pollPeriod = 100ms;

using StoreValues = std::vector<std::pair<std::string, std::string>>;

// Every value as a user's store may hold it, none in its plain form, and one value that is not
// part of the settings.
const StoreValues untidyStore = {
    {"pathToData", "/opt/quillomb data/"},
    {"ReflectionTexture", "C:\\\\reflections\\\\sky \\\"blue\\\".bmp"},
    {"Speed", "  7 knots"},
    {"RotationType", "12"},
    {"WatchType", "1"},
    {"isAnimated", "2"},
    {"isReflected", "-3"},
    {"isAudioEnabled", "0"},
    {"resolution", "10"},
    {"LastRun", "yesterday"},
};

const StoreValues defaultStore = {
    {"pathToData", "/opt/quillomb/"}, {"ReflectionTexture", ""}, {"Speed", "5"},
    {"RotationType", "3"},            {"WatchType", "0"},        {"isAnimated", "1"},
    {"isReflected", "0"},             {"isAudioEnabled", "1"},   {"resolution", "0"},
};

class SettingsProgram : public ::testing::Test {
protected:
    void SetUp() override { testsupport::requireXServer(); }

    static std::string storePath() { return platform::registryFilePath(); }

    // Writes the store file as a registry export; texts are given as they appear in the file.
    void writeStore(const StoreValues& values) {
        std::filesystem::create_directories(std::filesystem::path(storePath()).parent_path());
        std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + std::string(testsupport::settingsKeyPath) + "]\n";
        for (const auto& [name, value] : values) text += "\"" + name + "\"=\"" + value + "\"\n";
        testsupport::writeFile(storePath(), text);
    }

    // The stored text of a value without its NUL, or "<missing>"; every value must be a text.
    std::string stored(const std::string& name) {
        auto key = platform::RegistryKey::open(testsupport::settingsKeyPath);
        const platform::RegistryValue* value = key ? key->query(name) : nullptr;
        if (!value) return "<missing>";
        EXPECT_EQ(value->type, platform::registryText) << name;
        EXPECT_TRUE(!value->bytes.empty() && value->bytes.back() == 0) << name << " lacks its NUL";
        return std::string(value->bytes.begin(), value->bytes.end() - (value->bytes.empty() ? 0 : 1));
    }

    std::unique_ptr<testsupport::Child> start(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {SETTINGS_EXE_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<testsupport::Child>(argv, environment());
    }

    testsupport::ChildEnvironment environment() const { return {{{"XDG_CONFIG_HOME", config.path()}}, {}}; }

    static std::string waitForWindow(const std::string& title) { return testsupport::waitForWindow(title, windowTimeout); }

    static bool windowShown(const std::string& title) { return !testsupport::visibleWindow(title).empty(); }

    // True once no visible window has the title, false if one still has it after the timeout.
    static bool waitUntilGone(const std::string& title) {
        return testsupport::waitUntil([&] { return !windowShown(title); }, exitTimeout, pollPeriod);
    }

    // Shift+Tab from "Apply" goes back through the watch model list and "Reflection" to "About";
    // returns the About box's window id, or empty.
    static std::string openAboutBox(const std::string& settingsWindow) {
        press(settingsWindow, {"shift+Tab", "shift+Tab", "shift+Tab", "Return"});
        return waitForWindow("^About$");
    }

    // Clicks the window's close box, as a window manager does for it.
    static void closeBox(const std::string& window) {
        ASSERT_EQ(testsupport::runProgram({QUILLOMB_SOURCE_DIR "/tests/settings/close_window.py", window}), 0);
    }

    static void press(const std::string& window, const std::vector<std::string>& keys) {
        ASSERT_TRUE(testsupport::pressKeysIn(window, keys));
    }

    testsupport::TempConfigHome config;  // also this process's store, for reading it back
};

TEST_F(SettingsProgram, EnterOnAListAppliesAndRewritesEveryValueInItsPlainForm) {
    writeStore(untidyStore);
    auto program = start({"-c"});
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << program->standardError();

    testsupport::Child icon({"xprop", "-id", window, "_NET_WM_ICON"});
    ASSERT_EQ(icon.wait(exitTimeout), 0);
    EXPECT_NE(icon.standardOutput().find("Icon (32 x 32)"), std::string::npos) << "no big window icon";
    EXPECT_NE(icon.standardOutput().find("Icon (16 x 16)"), std::string::npos) << "no small window icon";

    // Two tabs from "Apply" put the focus on the motion list (empty: its stored index is outside it).
    press(window, {"Tab", "Tab", "Return"});
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();

    const StoreValues expected = {
        {"pathToData", "/opt/quillomb data/"},
        {"ReflectionTexture", "C:\\reflections\\sky \"blue\".bmp"},
        {"Speed", "7"},
        {"RotationType", "-1"},  // outside the list: shown empty, stored as no selection
        {"WatchType", "1"},
        {"isAnimated", "1"},
        {"isReflected", "1"},
        {"isAudioEnabled", "0"},
        {"resolution", "10"},
        {"LastRun", "<missing>"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(stored(name), text) << name;
}

TEST_F(SettingsProgram, KeyboardChangesToAListTheSliderAndACheckBoxAreStoredExactly) {
    writeStore(defaultStore);
    auto program = start({"/C"});
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << program->standardError();
    // "Apply" starts with the focus; the tab order then runs Cancel, motion list, speed slider,
    // resolution list, sound check box. Right and Down both move a trackbar up by one.
    press(window, {"Tab", "Tab", "Down", "Tab", "Right", "Down", "Tab", "Tab", "space", "Return"});
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();

    const StoreValues expected = {
        {"pathToData", "/opt/quillomb/"}, {"ReflectionTexture", ""}, {"Speed", "7"},
        {"RotationType", "4"},            {"WatchType", "0"},        {"isAnimated", "1"},
        {"isReflected", "0"},             {"isAudioEnabled", "0"},   {"resolution", "0"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(stored(name), text) << name;
}

TEST_F(SettingsProgram, EscapeAfterTheAboutBoxLeavesTheStoreByteForByte) {
    writeStore(untidyStore);
    std::string before = testsupport::readFile(storePath());
    auto program = start({"-c"});
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << program->standardError();

    std::string about = openAboutBox(window);
    ASSERT_FALSE(about.empty()) << "the About box did not open";
    press(about, {"Return"});
    EXPECT_TRUE(waitUntilGone("^About$")) << "OK did not end the About box";

    press(window, {"Escape"});
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();
    EXPECT_EQ(testsupport::readFile(storePath()), before);
}

TEST_F(SettingsProgram, TheCloseBoxesEndTheAboutBoxAndTheDialogWithoutWriting) {
    writeStore(untidyStore);
    std::string before = testsupport::readFile(storePath());
    auto program = start({"-c"});
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << program->standardError();

    std::string about = openAboutBox(window);
    ASSERT_FALSE(about.empty()) << "the About box did not open";
    closeBox(about);
    EXPECT_TRUE(waitUntilGone("^About$")) << "the close box did not end the About box";
    EXPECT_TRUE(program->running()) << "the settings dialog must outlive its About box";

    closeBox(window);
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();
    EXPECT_EQ(testsupport::readFile(storePath()), before);
}

TEST_F(SettingsProgram, WithoutTheStoreTheMessageAppearsAndNoDialog) {
    auto program = start({"-c"});
    std::string message = waitForWindow(messageTitle);
    ASSERT_FALSE(message.empty()) << program->standardError();
    EXPECT_FALSE(windowShown(settingsTitle));
    press(message, {"Return"});
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();
    EXPECT_FALSE(windowShown(settingsTitle));
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "the program must not create the store";
}

TEST_F(SettingsProgram, AnArgumentOtherThanCEndsWithoutAWindow) {
    writeStore(defaultStore);
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, {"-s"}, {"x"}, {"--c"}}) {
        std::vector<std::string> argv = {SETTINGS_EXE_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string error;
        EXPECT_EQ(testsupport::runProgram(argv, environment(), exitTimeout, &error), 0)
            << (arguments.empty() ? "(none)" : arguments[0]) << ": " << error;
    }
}

// Texts longer than the record's 255 characters are named when the dialog opens and are
// written back as they were stored.
TEST_F(SettingsProgram, TextsTooLongForTheRecordAreReportedAndKeptByteForByte) {
    const std::string longPath = "/" + std::string(300, 'p') + "/";
    const std::string megabyte(1 << 20, 'r');
    StoreValues values = defaultStore;
    values[0].second = longPath;
    values[1].second = megabyte;
    writeStore(values);
    auto program = start({"-c"});
    for (const char* name : {"ReflectionTexture", "pathToData"}) {
        SCOPED_TRACE(name);
        std::string warning = waitForWindow("^Warning$");
        ASSERT_FALSE(warning.empty()) << program->standardError();
        press(warning, {"Return"});
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::Child search({"xdotool", "search", "--onlyvisible", "--name", "^Warning$"});
            search.wait(exitTimeout);
            return search.standardOutput().find(warning) == std::string::npos;
        }, exitTimeout, pollPeriod)) << "the warning stays";
    }
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << program->standardError();
    press(window, {"Return"});
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();
    EXPECT_EQ(stored("pathToData"), longPath);
    EXPECT_EQ(stored("ReflectionTexture"), megabyte);
}

// While the message of a failed write waits for its answer, the store is not locked: a
// screensaver starting meanwhile reads it at once. After the answer the dialog is still there
// with the user's choices, and a second "Apply" can store them.
TEST_F(SettingsProgram, AFailedApplyKeepsTheDialogAndLocksNothingWhileItsMessageShows) {
    writeStore(defaultStore);
    auto program = start({"-c"});
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << program->standardError();
    std::filesystem::remove(storePath());
    std::filesystem::create_directory(storePath());  // a store that cannot be replaced
    press(window, {"Tab", "Tab", "Down", "Return"});  // motion type "Wooble", then "Apply"
    std::string message = waitForWindow(messageTitle);
    ASSERT_FALSE(message.empty()) << program->standardError();

    auto read = std::async(std::launch::async, [] { return platform::RegistryKey::open(testsupport::settingsKeyPath); });
    const bool readAtOnce = read.wait_for(3s) == std::future_status::ready;
    press(message, {"Return"});
    EXPECT_TRUE(readAtOnce) << "a reader waited for the answer";
    read.wait();
    EXPECT_TRUE(waitUntilGone(messageTitle));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(windowShown(settingsTitle)) << "the dialog ended with the failed write";

    std::filesystem::remove(storePath());
    writeStore(defaultStore);
    press(window, {"Return"});
    ASSERT_EQ(program->wait(exitTimeout), 0) << program->standardError();
    EXPECT_EQ(stored("RotationType"), "4");
}

TEST_F(SettingsProgram, TheScreensaversConfigureRunOpensThisDialog) {
    // The screensaver starts pathToData + "settings.exe -c": a data folder of its own with a copy
    // of the program shows that it is found there, not beside the screensaver.
    testsupport::TempDir data;
    const std::string folder = data.path() + "/";
    std::filesystem::copy_file(SETTINGS_EXE_PATH, folder + "settings.exe");
    StoreValues values = defaultStore;
    values[0].second = folder;
    writeStore(values);
    std::string before = testsupport::readFile(storePath());

    std::string error;
    EXPECT_EQ(testsupport::runProgram({QUILLOMB_SCR_PATH, "/c"}, environment(), exitTimeout, &error), 1) << error;
    std::string window = waitForWindow(settingsTitle);
    ASSERT_FALSE(window.empty()) << "Quillomb.scr /c did not open the settings dialog";
    press(window, {"Escape"});
    EXPECT_TRUE(waitUntilGone(settingsTitle)) << "Escape did not end the dialog";
    EXPECT_EQ(testsupport::readFile(storePath()), before);
}

}  // namespace
