/*
 * Helpers for checking the generated tick WAV: they parse its RIFF chunks, decode it with the
 * external sox program into raw 16-bit samples, and load raw sample files. readWavHeader supplies
 * the fact frame count that callers pass to decodeWithSox for trimming. Both sox's output and the
 * disk driver's capture are loaded through readSamples, so the two compare in the same layout.
 */
#include "tests/sound/wav_reference.h"

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <cstring>

namespace soundtest {

namespace {

// Builds the value from the highest byte down; for example, bytes 0x10 0x27 with size 2 give
// 0x2710 = 10000. bytes.at throws std::out_of_range when the buffer is too short.
uint32_t little(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

}  // namespace

WavHeader readWavHeader(const std::string& bytes) {
    WavHeader header;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // The RIFF size field counts every byte after the first 8 (the tag and the size field itself).
    EXPECT_EQ(little(bytes, 4, 4) + 8, bytes.size());
    // Chunks begin after the 12-byte RIFF/WAVE header. Each has an 8-byte header (tag and size),
    // and the loop stops when fewer than 8 bytes remain.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag = bytes.substr(at, 4);
        const uint32_t size = little(bytes, at + 4, 4);
        if (tag == "fmt ") {
            header.formatTag = little(bytes, at + 8, 2);
            header.channels = little(bytes, at + 10, 2);
            header.sampleRate = little(bytes, at + 12, 4);
            header.blockAlign = little(bytes, at + 20, 2);
        } else if (tag == "fact") {
            header.factFrames = little(bytes, at + 8, 4);
        } else if (tag == "data") {
            header.dataBytes = size;
        }
        // Odd-sized chunks carry one pad byte, so a chunk of size 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return header;
}

std::vector<int16_t> decodeWithSox(const std::string& path, int channels, size_t frames) {
    testsupport::TempDir dir;
    const std::string raw = dir.path() + "/decoded.raw";
    std::string errors;
    EXPECT_EQ(testsupport::runProgram({"sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16",
                                       "-L", raw},
                                      {}, std::chrono::seconds(30), &errors),
              0)
        << errors;
    std::vector<int16_t> samples = readSamples(raw);
    if (frames != 0) {
        EXPECT_GE(samples.size(), frames * channels);
        // Any samples sox produced beyond frames × channels are dropped; with 2 channels and 1000
        // frames, 2000 samples are kept.
        samples.resize(std::min(samples.size(), frames * channels));
    }
    return samples;
}

std::vector<int16_t> readSamples(const std::string& path) {
    const std::string bytes = testsupport::readFile(path);
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    // An odd trailing byte is dropped by the division, and an empty file gives an empty vector
    // without calling memcpy.
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

std::string generatedTickPath() { return QUILLOMB_BINARY_DIR "/assets/tick.wav"; }

}  // namespace soundtest
