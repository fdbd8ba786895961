#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tick {

// A RIFF WAV file holding Microsoft ADPCM blocks: format chunk with the coefficient table,
// `fact` chunk with the exact length in frames, then the data chunk.
struct AdpcmWav {
    int channels;
    int sampleRate;
    int blockAlign;
    uint32_t frameCount;
    std::vector<uint8_t> blocks;
};

std::vector<uint8_t> wavFileBytes(const AdpcmWav& wav);

}  // namespace tick
