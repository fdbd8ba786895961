#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// What a WAV file's header says of its contents.
struct WavHeader {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint32_t factFrames = 0;  // 0 when there is no fact chunk
    uint32_t dataBytes = 0;
};

// Reads the chunks of a RIFF WAV file; fails the test on a malformed file.
WavHeader readWavHeader(const std::string& bytes);

// Decodes a WAV file with sox, a decoder independent of the program's, into interleaved
// 16-bit samples; keeps `frames` frames (sox ignores the fact chunk) unless 0.
std::vector<int16_t> decodeWithSox(const std::string& path, int channels, size_t frames);

// Interleaved 16-bit stereo samples, as the disk audio driver writes them.
std::vector<int16_t> readSamples(const std::string& path);

// The path of the tick that the build generates.
std::string generatedTickPath();

}  // namespace soundtest
