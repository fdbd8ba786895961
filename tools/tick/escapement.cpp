#include "tools/tick/escapement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tick {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLoopFrames = 46746;  // 1.06 s
constexpr int kBeatsPerLoop = 6;
// Tick to tock is a little shorter than tock to tick: the beat error of a real movement.
constexpr int kTickToTockFrames = 7752;
constexpr int kTockToTickFrames = kLoopFrames / (kBeatsPerLoop / 2) - kTickToTockFrames;
constexpr int kFirstOnsetFrame = 441;  // 10 ms: the loop opens on the quiet end of the last beat
constexpr double kPeakLevel = 0.5;     // -6 dBFS: a watch heard close by, not a drum

// A resonance of the case and movement struck by the escapement.
struct Mode {
    double frequencyHz;
    double decayMs;
    double level;
};

// The case rings low and long, the small steel parts high and short.
constexpr Mode kModes[] = {
    {1240, 22, 0.18}, {2710, 16, 0.35}, {3890, 11, 0.55}, {4630, 45, 0.06}, {5230, 8, 0.80},
    {6470, 6.5, 0.70}, {8120, 4.5, 0.55}, {9870, 3.2, 0.45}, {12400, 2.2, 0.30}, {15100, 1.4, 0.20},
};

// One of the three contacts in a beat: unlocking, impulse, drop onto the locking face.
struct Contact {
    double offsetMs;
    double level;
};

// The two halves of the beat: entry and exit pallet strike the wheel a little differently.
struct BeatVoice {
    Contact contacts[3];
    double frequencyScale;  // the other pallet excites the modes slightly higher
    double decayScale;
};

constexpr BeatVoice kTick = {{{0.0, 0.30}, {2.4, 0.55}, {7.9, 1.00}}, 1.000, 1.00};
constexpr BeatVoice kTock = {{{0.0, 0.28}, {2.9, 0.62}, {8.7, 0.92}}, 1.035, 0.90};

constexpr int kContactFrames = 5;          // a hard steel contact lasts ~0.1 ms
constexpr double kContactRoughness = 0.2;  // share of noise in the contact force
constexpr int kRightDelayFrames = 5;     // the right microphone sits a little farther away

// Deterministic noise: xorshift64*, fixed seed, so every build writes the same bytes.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    double next() {  // uniform in [-1, 1)
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const uint64_t value = state_ * 0x2545F4914F6CDD1DULL;
        return static_cast<double>(value >> 11) / static_cast<double>(1ULL << 52) - 1.0;
    }

private:
    uint64_t state_;
};

double msToFrames(double ms) { return ms * kSampleRate / 1000.0; }

// Adds the force of one contact at `frame`: a half-sine pulse, a little rough; both
// microphones hear the same contact, the right one slightly later.
void addContact(std::vector<double> excitation[kChannels], int frame, double level, Noise& noise) {
    for (int i = 0; i < kContactFrames; ++i) {
        const double force = std::sin(kPi * (i + 0.5) / kContactFrames) * (1 + kContactRoughness * noise.next());
        for (int channel = 0; channel < kChannels; ++channel) {
            excitation[channel][frame + i + (channel == 1 ? kRightDelayFrames : 0)] += level * force;
        }
    }
}

// The modes as two-pole resonators driven by the contact forces.
std::vector<double> ring(const std::vector<double>& excitation, const BeatVoice& voice, Noise& noise) {
    std::vector<double> out(excitation.size());
    for (const Mode& mode : kModes) {
        const double w = 2 * kPi * mode.frequencyHz * voice.frequencyScale / kSampleRate;
        const double r = std::exp(-1.0 / msToFrames(mode.decayMs * voice.decayScale));
        // Each microphone hears each mode a little louder or softer.
        const double gain = mode.level * (1 + 0.25 * noise.next()) * std::sin(w);
        double y1 = 0, y2 = 0;
        for (size_t n = 0; n < excitation.size(); ++n) {
            const double y = 2 * r * std::cos(w) * y1 - r * r * y2 + gain * excitation[n];
            y2 = y1;
            y1 = y;
            out[n] += y;
        }
    }
    return out;
}

}  // namespace

std::vector<int> beatOnsetFrames() {
    std::vector<int> onsets;
    int frame = kFirstOnsetFrame;
    for (int beat = 0; beat < kBeatsPerLoop; ++beat) {
        onsets.push_back(frame);
        frame += beat % 2 == 0 ? kTickToTockFrames : kTockToTickFrames;
    }
    return onsets;
}

std::vector<int16_t> synthesizeEscapementLoop() {
    // Two loops long, then folded: what rings past the end sounds again at the start.
    const size_t bufferFrames = 2 * kLoopFrames;
    Noise noise(0x7157A11E5CA9E);
    std::vector<double> mix[kChannels];
    for (auto& channel : mix) channel.assign(bufferFrames, 0.0);

    const BeatVoice* voices[2] = {&kTick, &kTock};
    const std::vector<int> onsets = beatOnsetFrames();
    for (int v = 0; v < 2; ++v) {
        std::vector<double> excitation[kChannels];
        for (auto& channel : excitation) channel.assign(bufferFrames, 0.0);
        for (size_t beat = v; beat < onsets.size(); beat += 2) {
            const double strength = 1 + 0.06 * noise.next();  // no two beats quite alike
            for (const Contact& contact : voices[v]->contacts) {
                const int frame = onsets[beat] + static_cast<int>(std::lround(msToFrames(contact.offsetMs)));
                addContact(excitation, frame, strength * contact.level, noise);
            }
        }
        for (int channel = 0; channel < kChannels; ++channel) {
            const std::vector<double> rung = ring(excitation[channel], *voices[v], noise);
            for (size_t n = 0; n < bufferFrames; ++n) mix[channel][n] += rung[n];
        }
    }

    double peak = 0;
    for (auto& channel : mix) {
        for (int n = 0; n < kLoopFrames; ++n) channel[n] += channel[n + kLoopFrames];
        channel.resize(kLoopFrames);
        for (double value : channel) peak = std::max(peak, std::abs(value));
    }
    std::vector<int16_t> frames(kLoopFrames * kChannels);
    const double scale = kPeakLevel * 32767 / peak;
    for (int n = 0; n < kLoopFrames; ++n) {
        for (int channel = 0; channel < kChannels; ++channel) {
            frames[n * kChannels + channel] = static_cast<int16_t>(std::lround(mix[channel][n] * scale));
        }
    }
    return frames;
}

}  // namespace tick
