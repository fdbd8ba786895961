// The shipped tick: its format, and whether it sounds like a watch when it loops.
#include "tests/sound/wav_reference.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace {

constexpr int kChannels = 2;
constexpr int kSampleRate = 44100;
constexpr uint16_t kMsAdpcm = 2;

struct Tick {
    std::string bytes;
    soundtest::WavHeader header;
    std::vector<int16_t> samples;  // interleaved stereo, one loop
    size_t frames() const { return samples.size() / kChannels; }
    double at(size_t frame, int channel) const { return samples[(frame % frames()) * kChannels + channel]; }
};

const Tick& tick() {
    static const Tick loaded = [] {
        Tick t;
        t.bytes = testsupport::readFile(soundtest::generatedTickPath());
        t.header = soundtest::readWavHeader(t.bytes);
        t.samples = soundtest::decodeWithSox(soundtest::generatedTickPath(), kChannels, t.header.factFrames);
        return t;
    }();
    return loaded;
}

// Energy of both channels in windows of `windowFrames`, going round the loop.
std::vector<double> windowEnergy(const Tick& t, size_t windowFrames) {
    std::vector<double> energy(t.frames() / windowFrames);
    for (size_t w = 0; w < energy.size(); ++w) {
        for (size_t f = w * windowFrames; f < (w + 1) * windowFrames; ++f) {
            energy[w] += t.at(f, 0) * t.at(f, 0) + t.at(f, 1) * t.at(f, 1);
        }
    }
    return energy;
}

// First window of each beat: energy rises above a tenth of the loudest window after at least
// 50 ms below it (a beat's three contacts and its ring count as one).
std::vector<size_t> beatOnsets(const std::vector<double>& energy, size_t windowFrames) {
    const double threshold = *std::max_element(energy.begin(), energy.end()) / 10;
    const size_t quietWindows = kSampleRate / 20 / windowFrames;
    std::vector<size_t> onsets;
    size_t quiet = 0;
    for (size_t pass = 0; pass < 2 * energy.size(); ++pass) {  // twice round, to settle `quiet`
        const size_t w = pass % energy.size();
        if (energy[w] < threshold) {
            ++quiet;
        } else {
            if (quiet >= quietWindows && pass >= energy.size()) onsets.push_back(w);
            quiet = 0;
        }
    }
    std::sort(onsets.begin(), onsets.end());
    return onsets;
}

TEST(TickSound, IsStereoAdpcmAt44100OfAboutOneSecondWithExactLength) {
    const soundtest::WavHeader& h = tick().header;
    EXPECT_EQ(h.formatTag, kMsAdpcm);
    EXPECT_EQ(h.channels, kChannels);
    EXPECT_EQ(h.sampleRate, static_cast<uint32_t>(kSampleRate));
    EXPECT_NEAR(h.factFrames / double(kSampleRate), 1.06, 0.005);
    const uint32_t framesPerBlock = (h.blockAlign - 7 * h.channels) * 2 / h.channels + 2;
    EXPECT_EQ(h.dataBytes, (h.factFrames + framesPerBlock - 1) / framesPerBlock * h.blockAlign)
        << "whole blocks, the last one filled up past the exact length";
}

TEST(TickSound, GeneratorWritesTheSameBytesEveryTime) {
    testsupport::TempDir dir;
    const std::string generator = QUILLOMB_BINARY_DIR "/tools/tick/tick_generator";
    for (const char* name : {"/a.wav", "/b.wav"}) {
        ASSERT_EQ(testsupport::runProgram({generator, dir.path() + name}), 0);
        EXPECT_EQ(testsupport::readFile(dir.path() + name), tick().bytes) << name;
    }
}

TEST(TickSound, SixBeatsTickTockAtFiveToSixBeatsASecond) {
    constexpr size_t kWindowFrames = 44;  // 1 ms
    const std::vector<double> energy = windowEnergy(tick(), kWindowFrames);
    const std::vector<size_t> onsets = beatOnsets(energy, kWindowFrames);
    ASSERT_EQ(onsets.size(), 6u);
    std::vector<double> intervalsMs;
    for (size_t i = 0; i < onsets.size(); ++i) {
        const size_t next = (i + 1 < onsets.size()) ? onsets[i + 1] : onsets[0] + energy.size();
        intervalsMs.push_back(double(next - onsets[i]) * kWindowFrames * 1000 / kSampleRate);
    }
    for (double ms : intervalsMs) {
        EXPECT_GE(ms, 1000.0 / 6 - 1) << "faster than six beats a second";
        EXPECT_LE(ms, 1000.0 / 5 + 1) << "slower than five beats a second";
    }
    // Tick-to-tock and tock-to-tick differ slightly and keep alternating, as a watch's do.
    for (size_t i = 2; i < intervalsMs.size(); ++i) EXPECT_NEAR(intervalsMs[i], intervalsMs[i - 2], 1.5);
    EXPECT_GT(std::abs(intervalsMs[0] - intervalsMs[1]), 0.5);
    EXPECT_LT(std::abs(intervalsMs[0] - intervalsMs[1]), 4.0);
}

TEST(TickSound, BeatsAreBrightShortAndAlikeButNotIdentical) {
    const Tick& t = tick();
    constexpr size_t kWindowFrames = 44;
    const std::vector<double> energy = windowEnergy(t, kWindowFrames);
    const std::vector<size_t> onsets = beatOnsets(energy, kWindowFrames);
    ASSERT_EQ(onsets.size(), 6u);
    const size_t beatFrames = kSampleRate * 40 / 1000;
    std::vector<std::vector<double>> beats;
    std::vector<double> beatEnergy;
    for (size_t onset : onsets) {
        std::vector<double> beat;
        for (size_t f = 0; f < beatFrames; ++f) beat.push_back(t.at(onset * kWindowFrames + f, 0));
        beatEnergy.push_back(std::inner_product(beat.begin(), beat.end(), beat.begin(), 0.0));
        beats.push_back(std::move(beat));

        // Resonant decay: 30 ms on, the ring is far below the strike.
        const double peak = *std::max_element(energy.begin() + onset, energy.begin() + onset + 15);
        EXPECT_LT(energy[(onset + 30) % energy.size()], peak / 10);
    }
    for (double e : beatEnergy) EXPECT_NEAR(10 * std::log10(e / beatEnergy[0]), 0.0, 3.0) << "level in dB";
    // Tick and tock are different strikes; even two ticks are never quite the same.
    auto correlation = [](const std::vector<double>& a, const std::vector<double>& b) {
        return std::inner_product(a.begin(), a.end(), b.begin(), 0.0) /
               std::sqrt(std::inner_product(a.begin(), a.end(), a.begin(), 0.0) *
                         std::inner_product(b.begin(), b.end(), b.begin(), 0.0));
    };
    EXPECT_LT(correlation(beats[0], beats[1]), 0.9);
    EXPECT_LT(correlation(beats[0], beats[2]), 0.999);

    // Metallic: most of the energy lies between 2 and 12 kHz (a DFT of the first beat).
    double inBand = 0, total = 0;
    const std::vector<double>& beat = beats[0];
    for (size_t k = 1; k < beat.size() / 2; ++k) {
        std::complex<double> sum = 0;
        for (size_t n = 0; n < beat.size(); ++n) sum += beat[n] * std::polar(1.0, -2 * M_PI * k * n / beat.size());
        const double hz = double(k) * kSampleRate / beat.size();
        total += std::norm(sum);
        if (hz >= 2000 && hz <= 12000) inBand += std::norm(sum);
    }
    EXPECT_GT(inBand / total, 0.7);
}

TEST(TickSound, IsStereoAndLoopsWithoutAClick) {
    const Tick& t = tick();
    const double correlationLR = [&] {
        double lr = 0, ll = 0, rr = 0;
        for (size_t f = 0; f < t.frames(); ++f) {
            lr += t.at(f, 0) * t.at(f, 1);
            ll += t.at(f, 0) * t.at(f, 0);
            rr += t.at(f, 1) * t.at(f, 1);
        }
        return lr / std::sqrt(ll * rr);
    }();
    EXPECT_LT(correlationLR, 0.98) << "the two channels are one";

    // Across the seam the signal moves no more than it does in the quiet around it.
    const size_t around = kSampleRate / 200;  // 5 ms each side
    for (int channel = 0; channel < kChannels; ++channel) {
        double largestStep = 0;
        for (size_t f = t.frames() - around; f < t.frames() + around; ++f) {
            if (f != t.frames() - 1) largestStep = std::max(largestStep, std::abs(t.at(f + 1, channel) - t.at(f, channel)));
        }
        const double seamStep = std::abs(t.at(0, channel) - t.at(t.frames() - 1, channel));
        EXPECT_LE(seamStep, largestStep + 16) << "channel " << channel;
        EXPECT_LT(largestStep, 32767 * 0.01) << "the seam falls inside a beat";
    }
}

}  // namespace
