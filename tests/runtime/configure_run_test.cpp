#include "tests/support/process.h"
#include "tests/support/settings_store.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The exit status the saver returns after a configure run.
constexpr int configureExitCode = 1;

// A temporary home for the store and the data folder.
class ConfigureRun : public ::testing::Test {
protected:
    // Replaces the whole stored key, so only these two values exist for the run.
    static void storeSettings(const std::string& pathToData) {
        testsupport::replaceStoredKey({{"pathToData", pathToData}, {"resolution", "0"}});
    }

    // A settings.exe that writes its arguments, one a line, to argv.txt beside itself.
    static void makeRecordingProgram(const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::string program = folder + "settings.exe";
        // printf puts each argument on its own line, so a single "-c" argument reads back as
        // "-c\n".
        testsupport::writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argv.txt\"\n");
        // Executable bits let the saver start the script directly.
        chmod(program.c_str(), 0755);
    }

    int runSaver(const std::vector<std::string>& arguments, std::string* standardError = nullptr) {
        std::vector<std::string> argv{QUILLOMB_SCR_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // The config home points the saver at the temporary store, and DISPLAY is unset for the
        // child. The run is limited to 30 seconds.
        return testsupport::runProgram(argv, {{{"XDG_CONFIG_HOME", config.path()}}, {"DISPLAY"}},
                                       std::chrono::seconds(30), standardError);
    }

    // Polls every 20 ms for up to 10 s until the file is non-empty and, when expected is given,
    // equal to it.
    static std::string waitForFile(const std::string& path, const std::string& expected = {}) {
        std::string text;
        const bool written = testsupport::waitUntil([&] {
            text = access(path.c_str(), F_OK) == 0 ? testsupport::readFile(path) : "";
            return !text.empty() && (expected.empty() || text == expected);
        }, std::chrono::seconds(10), std::chrono::milliseconds(20));
        // Returns the last text read whenever the file exists, even if it never matched, so a
        // failure shows what was written.
        return written || access(path.c_str(), F_OK) == 0 ? text : "<never written>";
    }

    testsupport::TempConfigHome config;
    testsupport::TempDir data;
};

TEST_F(ConfigureRun, EveryConfigureCommandLineStartsTheSettingsProgramWithMinusC) {
    const std::string folder = data.path() + "/data folder/";
    makeRecordingProgram(folder);
    storeSettings(folder);
    // Each of these lines must be read as Configure, including no arguments and a bare "s".
    const std::vector<std::vector<std::string>> commandLines = {{}, {"s"}, {"/c"}, {"-C:4711"}, {"/c", "4711"}};
    for (const auto& arguments : commandLines) {
        std::string label = arguments.empty() ? "(none)" : arguments[0];
        // Removes the previous run's record so it can't satisfy this wait.
        std::filesystem::remove(folder + "argv.txt");
        EXPECT_EQ(runSaver(arguments), configureExitCode) << label;
        EXPECT_EQ(waitForFile(folder + "argv.txt"), "-c\n") << label;
    }
}

TEST_F(ConfigureRun, AShellInTheDataPathRunsNothing) {
    // Each shell construct would create one marker, m1 to m4, in the working directory if the
    // command line went through a shell.
    const std::string folder = data.path() + "/x;touch m1;$(touch m2)`touch m3`|touch m4 \"q\"'/";
    makeRecordingProgram(folder);
    storeSettings(folder);
    std::string previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(data.path());  // where a shell would leave its markers
    EXPECT_EQ(runSaver({"/c"}), configureExitCode);
    EXPECT_EQ(waitForFile(folder + "argv.txt"), "-c\n");
    // Restores the working directory so later tests are unaffected.
    std::filesystem::current_path(previousFolder);
    for (const char* marker : {"m1", "m2", "m3", "m4"}) {
        EXPECT_FALSE(std::filesystem::exists(data.path() + "/" + marker)) << marker;
    }
}

// The data path is one file name, never split into words: neither "my" before the blank of
// "my data/" nor a shell named at the start of the path is started in its place.
TEST_F(ConfigureRun, OnlyTheSettingsProgramInTheDataPathIsStarted) {
    const std::string marker = data.path() + "/started";
    const std::string decoy = data.path() + "/my";
    // The decoy is what a split at the blank of "my data/" would start.
    testsupport::writeFile(decoy, "#!/bin/sh\ntouch '" + marker + "'\n");
    chmod(decoy.c_str(), 0755);
    const std::string folders[] = {
        data.path() + "/my data/",
        "/bin/sh -c \"touch '" + marker + "'\" /",
    };
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        storeSettings(folder);
        EXPECT_EQ(runSaver({"/c"}), configureExitCode);
        // Nothing is expected to appear, so a fixed wait gives any wrongly started child time to
        // leave its marker.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(std::filesystem::exists(marker));
        // Cleared each pass so one failing folder can't make the next one fail.
        std::filesystem::remove(marker);
    }
}

// The command line "pathToData" + "settings.exe -c" must fit 256 bytes with its NUL: a data
// path of 240 characters still starts the program, one of 241 starts nothing.
TEST_F(ConfigureRun, ADataPathTooLongForTheCommandLineStartsNothing) {
    for (size_t length : {240u, 241u}) {
        std::string folder = data.path() + "/" + std::to_string(length) + "/";
        // Appends segments of up to 100 'd's, each with a slash, until the path is exactly the
        // wanted length. The assert below catches an overshoot.
        while (folder.size() < length) {
            size_t part = std::min<size_t>(100, length - folder.size() - 1);
            folder += std::string(std::max<size_t>(part, 1), 'd') + "/";
        }
        ASSERT_EQ(folder.size(), length);
        makeRecordingProgram(folder);
        storeSettings(folder);
        EXPECT_EQ(runSaver({"/c"}), configureExitCode);
        if (length == 240) {
            EXPECT_EQ(waitForFile(folder + "argv.txt"), "-c\n");
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // Waits a fixed time, then checks that nothing recorded its arguments.
            EXPECT_FALSE(std::filesystem::exists(folder + "argv.txt"));
        }
    }
}

}  // namespace
