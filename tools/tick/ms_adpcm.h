#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tick {

// The seven predictor coefficient pairs every Microsoft ADPCM file carries in its format chunk.
struct AdpcmCoefficients {
    int16_t first;
    int16_t second;
};
extern const AdpcmCoefficients kAdpcmCoefficients[7];

// Frames (samples per channel) that one block of `blockAlign` bytes holds.
int adpcmFramesPerBlock(int blockAlign, int channels);

// Encodes interleaved 16-bit frames as Microsoft ADPCM blocks of `blockAlign` bytes; the last
// block is filled up by repeating the signal from its start, so a decoder that stops at the
// length in the `fact` chunk plays exactly `frames.size() / channels` frames.
std::vector<uint8_t> encodeAdpcm(const std::vector<int16_t>& frames, int channels, int blockAlign);

// Decodes blocks as the format defines it, `frames` frames of interleaved samples: lets the
// generator check what a player will hear.
std::vector<int16_t> decodeAdpcm(const std::vector<uint8_t>& blocks, int channels, int blockAlign,
                                 size_t frames);

}  // namespace tick
