#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// Checks that `received` is silence (the device runs briefly before the sound starts) and then
// `loop` over and over, sample for sample, to its last whole frame; returns the loops heard.
double expectLoopRepeated(const std::vector<int16_t>& received, const std::vector<int16_t>& loop,
                          int channels);

}  // namespace soundtest
