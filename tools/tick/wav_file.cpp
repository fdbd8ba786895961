/*
 * Serializes an AdpcmWav into the bytes of a RIFF WAVE file: a format chunk for Microsoft ADPCM
 * with the seven coefficient pairs, a fact chunk holding the exact frame count, and the data chunk
 * with the encoded blocks. A small writer appends four-character tags and little-endian integers
 * to one growing buffer, which wavFileBytes fills in file order and then takes.
 */
#include "tools/tick/wav_file.h"

#include "tools/tick/ms_adpcm.h"


namespace tick {

namespace {

constexpr uint16_t kFormatMsAdpcm = 2;
constexpr uint16_t kBitsPerSample = 4;
constexpr uint16_t kCoefficientCount = 7;
// WAVEFORMATEX (18 bytes) + frames per block, coefficient count, 7 coefficient pairs.
constexpr uint32_t kFormatExtraBytes = 2 + 2 + kCoefficientCount * 4;
// 50 bytes: the 18 of the base fields, whose last word holds kFormatExtraBytes, plus those 32.
constexpr uint32_t kFormatChunkBytes = 18 + kFormatExtraBytes;

class ByteWriter {
public:
    void tag(const char* fourCharacters) { bytes_.insert(bytes_.end(), fourCharacters, fourCharacters + 4); }
    void u16(uint32_t value) {
        // Low byte first, as RIFF is little-endian; only the low 16 bits of the value are written.
        for (int shift = 0; shift < 16; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    void u32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    void append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    // Moves the buffer out, so call it once, after the last write.
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace

std::vector<uint8_t> wavFileBytes(const AdpcmWav& wav) {
    const int framesPerBlock = adpcmFramesPerBlock(wav.blockAlign, wav.channels);
    const uint32_t bytesPerSecond =
        static_cast<uint32_t>(uint64_t(wav.sampleRate) * wav.blockAlign / framesPerBlock);
    const uint32_t dataBytes = static_cast<uint32_t>(wav.blocks.size());
    const uint32_t padding = dataBytes & 1;  // RIFF chunks are word aligned
    // Everything after the RIFF size field: "WAVE", then each chunk's 8-byte header and body; 1001
    // data bytes give 4 + 58 + 12 + 1010 = 1084.
    const uint32_t riffBytes = 4 + (8 + kFormatChunkBytes) + (8 + 4) + (8 + dataBytes + padding);

    ByteWriter out;
    out.tag("RIFF");
    out.u32(riffBytes);
    out.tag("WAVE");

    out.tag("fmt ");
    out.u32(kFormatChunkBytes);
    out.u16(kFormatMsAdpcm);
    out.u16(wav.channels);
    out.u32(wav.sampleRate);
    out.u32(bytesPerSecond);
    out.u16(wav.blockAlign);
    out.u16(kBitsPerSample);
    out.u16(kFormatExtraBytes);
    out.u16(framesPerBlock);
    out.u16(kCoefficientCount);
    for (const AdpcmCoefficients& pair : kAdpcmCoefficients) {
        // The cast keeps the two's-complement bits, so negative coefficients are written as signed
        // 16-bit values.
        out.u16(static_cast<uint16_t>(pair.first));
        out.u16(static_cast<uint16_t>(pair.second));
    }

    out.tag("fact");
    out.u32(4);
    out.u32(wav.frameCount);

    out.tag("data");
    // The data size leaves out the pad byte, which only the RIFF size counts.
    out.u32(dataBytes);
    out.append(wav.blocks);
    if (padding) out.append({0});
    return out.take();
}

}  // namespace tick
