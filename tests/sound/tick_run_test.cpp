// The real Quillomb.scr under Xvfb, its audio going to SDL's disk driver: what the device got.
#include "tests/sound/sound_check.h"
#include "tests/sound/wav_reference.h"
#include "tests/support/process.h"
#include "tests/support/x_inspect.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 60s;  // a sanitizer build takes its time to start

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

// The whole screen as xwd writes it: the full-screen watch covers it.
std::string screenPicture(const std::string& directory) {
    const std::string file = directory + "/screen.xwd";
    EXPECT_EQ(testsupport::runProgram({"xwd", "-root", "-silent", "-out", file},
                                      {{{"DISPLAY", testsupport::requireXServer()}}, {}}, 10s),
              0);
    return testsupport::readFile(file);
}

// The main loop is drawing: two pictures of the screen a moment apart differ. The tick starts
// before the loop, so a running watch also means its sound has (or has not) started.
bool watchRuns() {
    testsupport::TempDir pictures;
    const std::string before = screenPicture(pictures.path());
    std::this_thread::sleep_for(300ms);
    return screenPicture(pictures.path()) != before;
}

// Whether the running program has a library whose file name starts with `name` mapped: the
// audio library and GTK are loaded only while a sound plays or a box is to show.
bool hasLoaded(testsupport::Child& child, const std::string& name) {
    const std::string maps = testsupport::readFile("/proc/" + std::to_string(child.pid()) + "/maps");
    return maps.find("/" + name) != std::string::npos;
}

bool errorBoxShown() { return !testsupport::visibleWindow("^ERROR$").empty(); }

std::vector<int16_t> decodedTick() {
    const std::string bytes = testsupport::readFile(soundtest::generatedTickPath());
    // The file the test decodes is the resource: the program carries exactly these bytes.
    EXPECT_NE(testsupport::readFile(QUILLOMB_SCR_PATH).find(bytes), std::string::npos);
    return soundtest::decodeWithSox(soundtest::generatedTickPath(), 2, soundtest::readWavHeader(bytes).factFrames);
}

TEST(TickRun, DeviceReceivesTheTickResourceLoopedSampleExact) {
    SaverRun run(1);
    const std::vector<int16_t> loop = decodedTick();
    // The device gets silence until the program unpauses it, more of it on a busy machine, so
    // wait for three loops after the first sound rather than for a file size.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const std::vector<int16_t> samples = soundtest::readSamples(run.audioFile());
        const auto firstSound = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
        return static_cast<size_t>(samples.end() - firstSound) > 3 * loop.size();
    }, kStartTimeout));
    ASSERT_TRUE(run.child().running()) << run.child().standardError();
    EXPECT_TRUE(hasLoaded(run.child(), "libSDL2"));
    EXPECT_FALSE(hasLoaded(run.child(), "libgtk-3"));
    EXPECT_EQ(run.stop(), 0);
    const std::vector<int16_t> received = soundtest::readSamples(run.audioFile());
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](int16_t s) { return s != 0; }));
    EXPECT_GE(soundtest::expectLoopRepeated(received, loop, 2), 2.5);
}

TEST(TickRun, NothingReachesTheDeviceWithAudioDisabled) {
    SaverRun run(0);
    EXPECT_TRUE(testsupport::waitUntil(watchRuns, kStartTimeout)) << run.child().standardError();
    ASSERT_TRUE(run.child().running()) << run.child().standardError();
    EXPECT_FALSE(hasLoaded(run.child(), "libSDL2"));
    EXPECT_FALSE(hasLoaded(run.child(), "libgtk-3"));
    EXPECT_EQ(run.stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(run.audioFile())) << "an audio device was opened";
}

TEST(TickRun, SoundErrorIsShownAndTheWatchRunsOn) {
    SaverRun run(1, "/nonexistent-directory/device.raw");
    ASSERT_TRUE(testsupport::waitUntil(errorBoxShown, kStartTimeout)) << "no ERROR box; stderr: " << run.child().standardError();
    EXPECT_TRUE(hasLoaded(run.child(), "libgtk-3"));
    EXPECT_FALSE(hasLoaded(run.child(), "libSDL2")) << "the audio library stays after the device failed";
    EXPECT_TRUE(testsupport::answerWindow("^ERROR$", {"Return"}));
    EXPECT_TRUE(testsupport::waitUntil([] { return !errorBoxShown(); }, 10s)) << "the box is still there";
    EXPECT_TRUE(testsupport::waitUntil(watchRuns, kStartTimeout)) << "the watch stands still";
    ASSERT_TRUE(run.child().running()) << "the run ended after the sound error";
    EXPECT_EQ(run.stop(), 0);
}

}  // namespace
