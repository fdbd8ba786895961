// The real Quillomb.scr under Xvfb, its audio going to SDL's disk driver: what the device got.
#include "tests/sound/sound_check.h"
#include "tests/sound/wav_reference.h"
#include "tests/support/process.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A run of the full-screen saver with its own settings store and audio file.
class SaverRun {
public:
    SaverRun(int isAudioEnabled, const std::string& diskAudioFile = "") {
        const std::string configDirectory = dir_.path() + "/quillomb";
        std::filesystem::create_directories(configDirectory);
        testsupport::writeFile(configDirectory + "/user.reg", storeText(isAudioEnabled));
        audioFile_ = diskAudioFile.empty() ? dir_.path() + "/device.raw" : diskAudioFile;
        testsupport::ChildEnvironment env;
        env.set = {{"DISPLAY", testsupport::requireXServer()},
                   {"XDG_CONFIG_HOME", dir_.path()},
                   {"SDL_AUDIODRIVER", "disk"},
                   {"SDL_DISKAUDIOFILE", audioFile_}};
        child_ = std::make_unique<testsupport::Child>(std::vector<std::string>{QUILLOMB_SCR_PATH, "/s"}, env);
    }

    testsupport::Child& child() { return *child_; }
    const std::string& audioFile() const { return audioFile_; }

    // Ends the run the way a screensaver host does, and waits for the program to finish.
    int stop() {
        child_->signal(SIGTERM);
        return child_->wait(10s);
    }

private:
    static std::string storeText(int isAudioEnabled) {
        return "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n"
               "\"pathToData\"=\"" QUILLOMB_BINARY_DIR "/assets/\"\n"
               "\"ReflectionTexture\"=\"\"\n\"isReflected\"=\"0\"\n\"isAnimated\"=\"1\"\n"
               "\"isAudioEnabled\"=\"" + std::to_string(isAudioEnabled) + "\"\n"
               "\"Speed\"=\"5\"\n\"RotationType\"=\"3\"\n\"resolution\"=\"0\"\n\"WatchType\"=\"0\"\n";
    }

    testsupport::TempDir dir_;
    std::string audioFile_;
    std::unique_ptr<testsupport::Child> child_;
};

// Runs xdotool with the arguments and returns its exit code.
int xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testsupport::runProgram(argv, {{{"DISPLAY", testsupport::requireXServer()}}, {}}, 10s);
}

// The whole screen as xwd writes it: the full-screen watch covers it.
std::string screenPicture(const std::string& directory) {
    const std::string file = directory + "/screen.xwd";
    EXPECT_EQ(testsupport::runProgram({"xwd", "-root", "-silent", "-out", file},
                                      {{{"DISPLAY", testsupport::requireXServer()}}, {}}, 10s),
              0);
    return testsupport::readFile(file);
}

std::vector<int16_t> decodedTick() {
    const std::string bytes = testsupport::readFile(soundtest::generatedTickPath());
    // The file the test decodes is the resource: the program carries exactly these bytes.
    EXPECT_NE(testsupport::readFile(QUILLOMB_SCR_PATH).find(bytes), std::string::npos);
    return soundtest::decodeWithSox(soundtest::generatedTickPath(), 2, soundtest::readWavHeader(bytes).factFrames);
}

TEST(TickRun, DeviceReceivesTheTickResourceLoopedSampleExact) {
    SaverRun run(1);
    std::this_thread::sleep_for(3500ms);
    ASSERT_TRUE(run.child().running()) << run.child().standardError();
    EXPECT_EQ(run.stop(), 0);
    const std::vector<int16_t> received = soundtest::readSamples(run.audioFile());
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](int16_t s) { return s != 0; }));
    EXPECT_GE(soundtest::expectLoopRepeated(received, decodedTick(), 2), 2.0);
}

TEST(TickRun, NothingReachesTheDeviceWithAudioDisabled) {
    SaverRun run(0);
    std::this_thread::sleep_for(2000ms);
    ASSERT_TRUE(run.child().running()) << run.child().standardError();
    EXPECT_EQ(run.stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(run.audioFile())) << "an audio device was opened";
}

TEST(TickRun, SoundErrorIsShownAndTheWatchRunsOn) {
    SaverRun run(1, "/nonexistent-directory/device.raw");
    bool shown = false;
    for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
        shown = xdotool({"search", "--name", "^ERROR$"}) == 0;
        if (!shown) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(shown) << "no ERROR box; stderr: " << run.child().standardError();
    EXPECT_EQ(xdotool({"search", "--name", "^ERROR$", "windowfocus", "--sync", "key", "Return"}), 0);
    std::this_thread::sleep_for(1500ms);
    EXPECT_NE(xdotool({"search", "--name", "^ERROR$"}), 0) << "the box is still there";
    ASSERT_TRUE(run.child().running()) << "the run ended after the sound error";
    testsupport::TempDir pictures;
    const std::string before = screenPicture(pictures.path());
    std::this_thread::sleep_for(500ms);
    EXPECT_NE(screenPicture(pictures.path()), before) << "the watch stands still";
    EXPECT_EQ(run.stop(), 0);
}

}  // namespace
