// The looping sound on SDL's disk audio driver, which writes what the device receives to a file.
#include "platform/sound.h"
#include "tests/sound/sound_check.h"
#include "tests/sound/wav_reference.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Sends the audio of this process to a file in a fresh directory while the object lives.
class DiskAudio {
public:
    explicit DiskAudio(const std::string& driver = "disk") : file_(dir_.path() + "/device.raw") {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~DiskAudio() {
        platform::purgeSounds();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    const std::string& file() const { return file_; }
    void pointAt(const std::string& path) { setenv("SDL_DISKAUDIOFILE", path.c_str(), 1); }

private:
    testsupport::TempDir dir_;
    std::string file_;
};

std::string tickBytes() { return testsupport::readFile(soundtest::generatedTickPath()); }

// A 16-bit mono PCM WAV of `frames` frames, a ramp that never repeats within the loop.
std::string pcmWav(int frames) {
    auto le = [](uint32_t value, int size) {
        std::string out;
        for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
        return out;
    };
    std::string data;
    for (int i = 0; i < frames; ++i) data += le(static_cast<uint16_t>(100 * (i + 1)), 2);
    const std::string format = le(1, 2) + le(1, 2) + le(44100, 4) + le(88200, 4) + le(2, 2) + le(16, 2);
    return "RIFF" + le(4 + 8 + 16 + 8 + data.size(), 4) + "WAVE" + "fmt " + le(16, 4) + format +
           "data" + le(data.size(), 4) + data;
}

// The samples of a WAV made by pcmWav.
std::vector<int16_t> samplesOf(const std::string& wav) {
    constexpr size_t kHeaderBytes = 44;
    std::vector<int16_t> samples((wav.size() - kHeaderBytes) / sizeof(int16_t));
    std::memcpy(samples.data(), wav.data() + kHeaderBytes, samples.size() * sizeof(int16_t));
    return samples;
}

// Plays `wav` for `duration`, then purges; what the device received is in the disk file.
void playFor(const std::string& wav, std::chrono::milliseconds duration) {
    ASSERT_TRUE(platform::playLoopingSound(wav.data(), wav.size()));
    std::this_thread::sleep_for(duration);
    platform::purgeSounds();
}

TEST(SoundPlayback, DeviceReceivesTheTickRepeatedSampleExact) {
    DiskAudio audio;
    const std::string bytes = tickBytes();
    const soundtest::WavHeader header = soundtest::readWavHeader(bytes);
    const std::vector<int16_t> loop =
        soundtest::decodeWithSox(soundtest::generatedTickPath(), header.channels, header.factFrames);
    // The device thread may lag on a busy machine: wait for three loops' worth, not a fixed time.
    ASSERT_TRUE(platform::playLoopingSound(bytes.data(), bytes.size()));
    testsupport::waitUntil(
        [&] { return soundtest::readSamples(audio.file()).size() >= 3 * loop.size(); }, 20s);
    platform::purgeSounds();
    const double loops = soundtest::expectLoopRepeated(soundtest::readSamples(audio.file()), loop, 2);
    EXPECT_GE(loops, 2.0);
}

TEST(SoundPlayback, ShortLoopGoesRoundWithinOneDeviceBuffer) {
    DiskAudio audio;
    const std::string wav = pcmWav(37);  // far shorter than a device buffer, and prime
    playFor(wav, 300ms);
    EXPECT_GE(soundtest::expectLoopRepeated(soundtest::readSamples(audio.file()), samplesOf(wav), 1), 100);
}

TEST(SoundPlayback, PurgeStopsTheDeviceAndAnotherPlayStartsAfresh) {
    DiskAudio audio;
    const std::string wav = pcmWav(500);
    playFor(wav, 200ms);
    const auto stoppedSize = std::filesystem::file_size(audio.file());
    EXPECT_GT(stoppedSize, 0u);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(std::filesystem::file_size(audio.file()), stoppedSize);
    platform::purgeSounds();  // nothing playing: nothing to do

    playFor(wav, 200ms);
    EXPECT_GE(soundtest::expectLoopRepeated(soundtest::readSamples(audio.file()), samplesOf(wav), 1), 1);
}

TEST(SoundPlayback, PlayingAgainReplacesTheSoundThatPlays) {
    DiskAudio audio;
    const std::string first = pcmWav(300);
    const std::string second = pcmWav(41);
    ASSERT_TRUE(platform::playLoopingSound(first.data(), first.size()));
    testsupport::TempDir otherDir;
    audio.pointAt(otherDir.path() + "/second.raw");
    playFor(second, 200ms);
    EXPECT_GE(soundtest::expectLoopRepeated(soundtest::readSamples(otherDir.path() + "/second.raw"),
                                            samplesOf(second), 1),
              1);
}

TEST(SoundPlayback, RefusesBytesThatAreNotAPlayableWav) {
    const std::string tick = tickBytes();
    std::string noData = pcmWav(0);
    std::string badFormat = pcmWav(10);
    badFormat[20] = 0x7F;  // an unknown format tag
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "This is not a sound at all, only words."},
        {"RIFF header alone", tick.substr(0, 12)},
        {"cut inside the format chunk", tick.substr(0, 30)},
        {"unknown format tag", badFormat},
        {"no samples", noData},
    };
    for (const auto& c : cases) {
        DiskAudio audio;
        EXPECT_FALSE(platform::playLoopingSound(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(std::filesystem::exists(audio.file())) << c.name << ": a device was opened";
    }
}

TEST(SoundPlayback, FailsWhenNoDeviceOpens) {
    const std::string tick = tickBytes();
    {
        DiskAudio audio;
        audio.pointAt("/nonexistent-directory/device.raw");
        EXPECT_FALSE(platform::playLoopingSound(tick.data(), tick.size())) << "unwritable disk file";
    }
    {
        DiskAudio audio("no-such-driver");
        EXPECT_FALSE(platform::playLoopingSound(tick.data(), tick.size())) << "unknown driver";
    }
    DiskAudio audio;  // and the next play works again
    EXPECT_TRUE(platform::playLoopingSound(tick.data(), tick.size()));
}

}  // namespace
