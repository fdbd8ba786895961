// Starting the tick from the program's resources, as the run does after the date font.
#include "platform/message_box.h"
#include "platform/sound.h"
#include "saver/runtime/tick_sound.h"
#include "tests/sound/sound_check.h"
#include "tests/sound/wav_reference.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// One message box caught by the recorder: its text, caption and icon. The buttons argument is
// dropped.
struct Shown {
    std::string text, caption;
    platform::MessageIcon icon;
};

// Each case uses a fresh temporary directory and state and points SDL's disk audio driver at a
// file. It starts the tick, lets it run, then stops all sounds. It then checks whether the device
// file appeared, whether its samples repeat the decoded tick, and whether exactly one warning box
// was recorded.
TEST(TickStart, PlaysOnlyWhenEnabledWithTheModuleAndReportsAFailure) {
    platform::ResourceModule* scr = platform::loadResourceModule(QUILLOMB_SCR_PATH);
    ASSERT_NE(scr, nullptr);
    const struct {
        const char* name;
        int32_t isAudioEnabled;
        platform::ResourceModule* module;
        const char* diskFile;  // null: the device cannot open
        bool plays;
        bool reportsError;
    } cases[] = {
        {"enabled", 1, scr, "device.raw", true, false},
        {"any non-zero value enables", -7, scr, "device.raw", true, false},
        {"disabled", 0, scr, "device.raw", false, false},
        {"no module", 1, nullptr, "device.raw", false, false},
        {"disabled, no device", 0, scr, nullptr, false, false},
        {"no device", 1, scr, nullptr, false, true},
    };
    // The reference loop is cut to the frame count of the tick's own fact chunk, so it holds
    // exactly one loop to look for in the captured output.
    const std::vector<int16_t> loop = soundtest::decodeWithSox(
        soundtest::generatedTickPath(), 2,
        soundtest::readWavHeader(testsupport::readFile(soundtest::generatedTickPath())).factFrames);

    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const std::string file = dir.path() + "/device.raw";
        // The disk driver writes the mixed output to SDL_DISKAUDIOFILE. A path in a directory that
        // does not exist keeps the device from opening, which is how the cases with a null
        // diskFile are made.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", c.diskFile ? file.c_str() : "/nonexistent-directory/device.raw", 1);
        std::vector<Shown> shown;
        // Boxes are caught here instead of being shown, so the test can count the reports. The
        // recorder is cleared after each case, before `shown` goes out of scope.
        platform::setMessageRecorder([&](const std::string& text, const std::string& caption,
                                         platform::MessageIcon icon, platform::MessageButtons) {
            shown.push_back({text, caption, icon});
            return platform::MessageAnswer::Ok;
        });
        RuntimeState state;
        state.settingsRecord.isAudioEnabled = c.isAudioEnabled;
        state.resourceModule = c.module;

        startTickSound(state);
        std::this_thread::sleep_for(c.plays ? 1500ms : 100ms);  // a little over one loop
        stopAllSounds();
        platform::setMessageRecorder(nullptr);

        // The file appears only when the device opened and played. The shorter 100 ms wait in the
        // other cases still gives an unwanted start time to create it.
        EXPECT_EQ(std::filesystem::exists(file), c.plays) << c.name;
        if (c.plays) {
            EXPECT_GE(soundtest::expectLoopRepeated(soundtest::readSamples(file), loop, 2), 1.0) << c.name;
        }
        // Of the two cases without a device, only the one with audio enabled expects a report.
        ASSERT_EQ(shown.size(), c.reportsError ? 1u : 0u) << c.name;
        if (c.reportsError) {
            EXPECT_EQ(shown[0].text, "Sound error");
            EXPECT_EQ(shown[0].caption, "ERROR");
            EXPECT_EQ(shown[0].icon, platform::MessageIcon::Warning);
        }
    }
    // The environment variables are removed so that tests run later in this process do not inherit
    // the disk driver.
    platform::freeResourceModule(scr);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
