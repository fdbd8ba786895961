#include "tools/tick/ms_adpcm.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace tick {

const AdpcmCoefficients kAdpcmCoefficients[7] = {
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

namespace {

constexpr int kPredictorCount = 3;
constexpr int kHeaderBytesPerChannel = 7;  // predictor index, delta, two start samples
constexpr int kMinimumDelta = 16;
constexpr int kMaximumDelta = std::numeric_limits<int16_t>::max();  // the header holds it as int16
// The format divides by 256, truncating; decoders that shift instead differ by one for negative
// predictions, except with the first three coefficient pairs, whose predictions are exact.
constexpr int kCoefficientScale = 256;
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};

// One channel's decoder state, advanced exactly as a decoder advances it.
struct ChannelState {
    int predictor = 0;
    int delta = kMinimumDelta;
    int sample1 = 0;  // the newer of the two previous samples
    int sample2 = 0;

    int predicted() const {
        const AdpcmCoefficients& c = kAdpcmCoefficients[predictor];
        return (sample1 * c.first + sample2 * c.second) / kCoefficientScale;
    }

    // The state after a decoder reads `nibble` (0..15) with `prediction` = predicted().
    ChannelState after(int prediction, int nibble) const {
        const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        ChannelState next = *this;
        next.sample2 = sample1;
        next.sample1 = std::clamp(prediction + signedNibble * delta,
                                  int(std::numeric_limits<int16_t>::min()),
                                  int(std::numeric_limits<int16_t>::max()));
        next.delta = std::max(kMinimumDelta, (kAdaptation[nibble] * delta) >> 8);
        return next;
    }

    bool sameAs(const ChannelState& other) const {
        return delta == other.delta && sample1 == other.sample1 && sample2 == other.sample2;
    }
};

// A block's encoding of one channel: its header state and its nibbles.
struct ChannelBlock {
    ChannelState start;
    std::vector<uint8_t> nibbles;
    long long squaredError = 0;
};

// One path of the search: the state it reached, its error so far, how it got there.
struct PathNode {
    ChannelState state;
    long long squaredError;
    int parent;
    uint8_t nibble;
};

constexpr int kNibbleReach = 2;

// Beam search over nibble sequences: keeps the `beamWidth` paths with the least error so far,
// so a path that raised its step size early can still win when a sharp attack follows.
ChannelBlock searchChannel(const std::vector<int>& samples, int predictor, int initialDelta,
                           size_t beamWidth) {
    ChannelBlock block;
    block.start.predictor = predictor;
    block.start.delta = initialDelta;
    block.start.sample2 = samples[0];  // decoders output the older start sample first
    block.start.sample1 = samples[1];

    std::vector<std::vector<PathNode>> levels{{PathNode{block.start, 0, -1, 0}}};
    std::vector<PathNode> candidates;
    for (size_t i = 2; i < samples.size(); ++i) {
        const std::vector<PathNode>& current = levels.back();
        candidates.clear();
        for (size_t p = 0; p < current.size(); ++p) {
            const int prediction = current[p].state.predicted();
            // Only the steps near the difference can lead anywhere good.
            const int nearest = std::clamp((samples[i] - prediction) / current[p].state.delta, -8, 7);
            for (int signedNibble = std::max(-8, nearest - kNibbleReach);
                 signedNibble <= std::min(7, nearest + kNibbleReach); ++signedNibble) {
                const int nibble = signedNibble & 0xF;
                const ChannelState next = current[p].state.after(prediction, nibble);
                if (next.delta > kMaximumDelta) continue;
                const long long error = next.sample1 - samples[i];
                candidates.push_back({next, current[p].squaredError + error * error,
                                      static_cast<int>(p), static_cast<uint8_t>(nibble)});
            }
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const PathNode& a, const PathNode& b) { return a.squaredError < b.squaredError; });
        std::vector<PathNode> kept;
        for (const PathNode& candidate : candidates) {
            if (kept.size() == beamWidth) break;
            const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const PathNode& k) {
                return k.state.sameAs(candidate.state);
            });
            if (!duplicate) kept.push_back(candidate);
        }
        levels.push_back(std::move(kept));
    }

    block.squaredError = levels.back().front().squaredError;
    block.nibbles.resize(samples.size() - 2);
    int node = 0;
    for (size_t level = levels.size() - 1; level > 0; --level) {
        block.nibbles[level - 1] = levels[level][node].nibble;
        node = levels[level][node].parent;
    }
    return block;
}

// Ranks every predictor and start step size with a quick greedy pass, then searches the most
// promising ones thoroughly.
ChannelBlock bestChannelBlock(const std::vector<int>& samples) {
    constexpr int kDeltaCandidates = 11;  // 16 to 16384
    constexpr size_t kThoroughCandidates = 3;
    constexpr size_t kBeamWidth = 16;
    struct Start {
        long long squaredError;
        int predictor;
        int delta;
    };
    std::vector<Start> starts;
    for (int predictor = 0; predictor < kPredictorCount; ++predictor) {
        for (int step = 0; step < kDeltaCandidates; ++step) {
            const int delta = kMinimumDelta << step;
            starts.push_back({searchChannel(samples, predictor, delta, 1).squaredError, predictor, delta});
        }
    }
    std::sort(starts.begin(), starts.end(),
              [](const Start& a, const Start& b) { return a.squaredError < b.squaredError; });
    ChannelBlock best;
    best.squaredError = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < kThoroughCandidates; ++i) {
        ChannelBlock candidate = searchChannel(samples, starts[i].predictor, starts[i].delta, kBeamWidth);
        if (candidate.squaredError < best.squaredError) best = std::move(candidate);
    }
    return best;
}

void appendLittleEndian16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

int readLittleEndian16(const uint8_t* at) { return static_cast<int16_t>(at[0] | at[1] << 8); }

}  // namespace

int adpcmFramesPerBlock(int blockAlign, int channels) {
    constexpr int kBitsPerNibble = 4;
    constexpr int kStartSamples = 2;  // held in the header
    return (blockAlign - kHeaderBytesPerChannel * channels) * 8 / (kBitsPerNibble * channels) +
           kStartSamples;
}

std::vector<uint8_t> encodeAdpcm(const std::vector<int16_t>& frames, int channels, int blockAlign) {
    const size_t frameCount = frames.size() / channels;
    const size_t framesPerBlock = adpcmFramesPerBlock(blockAlign, channels);
    std::vector<uint8_t> out;
    for (size_t first = 0; first < frameCount; first += framesPerBlock) {
        std::vector<ChannelBlock> blocks;
        for (int channel = 0; channel < channels; ++channel) {
            std::vector<int> samples(framesPerBlock);
            for (size_t i = 0; i < framesPerBlock; ++i) {
                samples[i] = frames[((first + i) % frameCount) * channels + channel];
            }
            blocks.push_back(bestChannelBlock(samples));
        }
        for (const ChannelBlock& b : blocks) out.push_back(static_cast<uint8_t>(b.start.predictor));
        for (const ChannelBlock& b : blocks) appendLittleEndian16(out, b.start.delta);
        for (const ChannelBlock& b : blocks) appendLittleEndian16(out, b.start.sample1);
        for (const ChannelBlock& b : blocks) appendLittleEndian16(out, b.start.sample2);
        // Nibbles interleave the channels frame by frame, the high nibble first.
        std::vector<int> interleaved;
        for (size_t i = 0; i + 2 < framesPerBlock; ++i) {
            for (const ChannelBlock& b : blocks) interleaved.push_back(b.nibbles[i]);
        }
        for (size_t i = 0; i < interleaved.size(); i += 2) {
            out.push_back(static_cast<uint8_t>((interleaved[i] << 4) | interleaved[i + 1]));
        }
    }
    return out;
}

std::vector<int16_t> decodeAdpcm(const std::vector<uint8_t>& blocks, int channels, int blockAlign,
                                 size_t frames) {
    const size_t framesPerBlock = adpcmFramesPerBlock(blockAlign, channels);
    std::vector<int16_t> out;
    for (size_t at = 0; at + blockAlign <= blocks.size() && out.size() < frames * channels; at += blockAlign) {
        const uint8_t* block = blocks.data() + at;
        std::vector<ChannelState> states(channels);
        for (int c = 0; c < channels; ++c) {
            states[c].predictor = std::min<int>(block[c], kPredictorCount - 1);
            states[c].delta = readLittleEndian16(block + channels + 2 * c);
            states[c].sample1 = readLittleEndian16(block + 3 * channels + 2 * c);
            states[c].sample2 = readLittleEndian16(block + 5 * channels + 2 * c);
        }
        for (const ChannelState& s : states) out.push_back(static_cast<int16_t>(s.sample2));
        for (const ChannelState& s : states) out.push_back(static_cast<int16_t>(s.sample1));
        const uint8_t* nibbles = block + kHeaderBytesPerChannel * channels;
        for (size_t i = 0; i < (framesPerBlock - 2) * channels; ++i) {
            const int nibble = (i % 2 == 0) ? nibbles[i / 2] >> 4 : nibbles[i / 2] & 0xF;
            ChannelState& state = states[i % channels];
            state = state.after(state.predicted(), nibble);
            out.push_back(static_cast<int16_t>(state.sample1));
        }
    }
    out.resize(std::min(out.size(), frames * channels));
    return out;
}

}  // namespace tick
