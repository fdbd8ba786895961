// Writes the looping tick of the watch as a stereo Microsoft ADPCM WAV file.
#include "tools/tick/escapement.h"
#include "tools/tick/ms_adpcm.h"
#include "tools/tick/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kBlockAlign = 2048;  // the usual block for 44.1 kHz stereo: 2036 frames
// ADPCM of sharp strikes keeps about 24 dB; far less means the encoder has gone wrong.
constexpr double kMinimumSignalToNoiseDb = 20;

double signalToNoiseDb(const std::vector<int16_t>& wanted, const std::vector<int16_t>& got) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const double error = i < got.size() ? double(got[i]) - wanted[i] : double(wanted[i]);
        signal += double(wanted[i]) * wanted[i];
        noise += error * error;
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    const std::vector<int16_t> frames = tick::synthesizeEscapementLoop();
    tick::AdpcmWav wav{tick::kChannels, tick::kSampleRate, kBlockAlign,
                       static_cast<uint32_t>(frames.size() / tick::kChannels),
                       tick::encodeAdpcm(frames, tick::kChannels, kBlockAlign)};
    const double snr = signalToNoiseDb(
        frames, tick::decodeAdpcm(wav.blocks, wav.channels, wav.blockAlign, wav.frameCount));
    if (snr < kMinimumSignalToNoiseDb) {
        std::fprintf(stderr, "%s: the encoded tick keeps only %.1f dB of the signal\n", argv[0], snr);
        return 1;
    }
    const std::vector<uint8_t> bytes = tick::wavFileBytes(wav);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
