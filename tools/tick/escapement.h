#pragma once

#include <cstdint>
#include <vector>

namespace tick {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// One loop of a lever escapement, 1.06 s: three tick-tock pairs at about 5.7 beats a second.
// Returns interleaved stereo 16-bit frames; the signal is periodic, so the loop has no seam.
std::vector<int16_t> synthesizeEscapementLoop();

// Frame at which each beat begins, in loop order (tick, tock, tick, ...).
std::vector<int> beatOnsetFrames();

}  // namespace tick
