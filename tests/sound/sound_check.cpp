/*
 * Checks that a device recording is silence followed by a sample loop repeated exactly.
 * expectLoopRepeated trims a trailing partial frame, loopStart finds the first frame-aligned
 * offset whose remaining samples all match the loop cyclically, and the result is the number of
 * loops heard.
 */
#include "tests/sound/sound_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace soundtest {

namespace {

// Where the loop starts in `received`, or npos: the first offset from which the rest matches.
size_t loopStart(const std::vector<int16_t>& received, const std::vector<int16_t>& loop, int channels) {
    for (size_t start = 0; start < received.size(); start += channels) {
        bool matches = true;
        for (size_t i = start; i < received.size() && matches; ++i) {
            // The modulo lets the recording stop mid-loop: with a 37-sample loop, index start+99
            // is compared with loop[25].
            matches = received[i] == loop[(i - start) % loop.size()];
        }
        if (matches) return start;
        // Reading a whole frame past start relies on the caller having trimmed received to whole
        // frames.
        const bool silentFrame = std::all_of(received.begin() + start, received.begin() + start + channels,
                                             [](int16_t s) { return s == 0; });
        if (!silentFrame) break;  // the loop must follow nothing but silence
    }
    return std::string::npos;
}

}  // namespace

double expectLoopRepeated(const std::vector<int16_t>& received, const std::vector<int16_t>& loop,
                          int channels) {
    EXPECT_FALSE(loop.empty());
    if (loop.empty()) return 0;
    // With 2 channels, 11 samples become 10.
    std::vector<int16_t> whole(received.begin(), received.end() - received.size() % channels);
    const size_t start = loopStart(whole, loop, channels);
    EXPECT_NE(start, std::string::npos) << "the device did not receive the loop repeated exactly ("
                                        << whole.size() / channels << " frames received)";
    if (start == std::string::npos) return 0;
    EXPECT_TRUE(std::all_of(whole.begin(), whole.begin() + start, [](int16_t s) { return s == 0; }));
    // For example, 100 samples with the loop starting at 26 and a 37-sample loop give 74 / 37 = 2
    // loops.
    return static_cast<double>(whole.size() - start) / loop.size();
}

}  // namespace soundtest
