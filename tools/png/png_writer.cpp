/*
 * Writes PNG and animated PNG files from RgbaPicture buffers using only zlib. Each picture's rows
 * are filtered with the Up filter and deflated into a single data chunk, and putChunk wraps every
 * chunk with its length, type and CRC. writePng writes the signature, IHDR, IDAT and IEND.
 * writeAnimatedPng adds acTL, then for each frame an fcTL followed by IDAT for the first frame and
 * fdAT for the rest, with fcTL and fdAT sharing one sequence counter. Both functions check picture
 * sizes before opening the file and return false if the stream fails.
 */
#include "tools/png/png_writer.h"

#include <zlib.h>

#include <fstream>

namespace {

constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t bitDepth = 8;
constexpr uint8_t colourTypeRgba = 6;
constexpr uint8_t filterUp = 2;  // each row less the one above: flat and smooth areas pack well
constexpr size_t bytesPerPixel = 4;
constexpr uint8_t disposeNone = 0, blendSource = 0;

// PNG stores every integer most significant byte first, so 0x00000D0A is written as 00 00 0D 0A.
void putBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putBigEndian16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void putChunk(std::ofstream& file, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    putBigEndian32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the four type bytes and the data but not the length, so it starts at offset 4
    // and spans data.size() + 4 bytes.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(data.size() + 4)));
    putBigEndian32(chunk, crc);
    // The whole chunk is built in memory and written at once; a failed write shows in the stream
    // state that the callers return.
    file.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

// The filtered rows of the picture, deflated.
std::vector<uint8_t> compressedRows(const RgbaPicture& picture) {
    const size_t rowBytes = static_cast<size_t>(picture.width) * bytesPerPixel;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(picture.height));
    for (size_t row = 0; row < static_cast<size_t>(picture.height); ++row) {
        // Each row starts with its filter-type byte, followed by width × 4 filtered bytes.
        raw.push_back(filterUp);
        const uint8_t* line = picture.rgba.data() + row * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) {
            // The Up filter stores each byte minus the byte above it, wrapping modulo 256; the
            // first row has nothing above, so it is stored unchanged. For example, 200 above 10
            // stores 190, and 10 above 200 stores 66.
            raw.push_back(static_cast<uint8_t>(line[i] - (row > 0 ? line[i - rowBytes] : 0)));
        }
    }
    // compressBound reserves room for the worst case; compress2 sets size to the bytes it actually
    // wrote, and out is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

std::vector<uint8_t> headerChunk(const RgbaPicture& picture) {
    std::vector<uint8_t> header;
    putBigEndian32(header, static_cast<uint32_t>(picture.width));
    putBigEndian32(header, static_cast<uint32_t>(picture.height));
    header.insert(header.end(), {bitDepth, colourTypeRgba, 0, 0, 0});  // deflate, adaptive filters, no interlace
    return header;
}

std::vector<uint8_t> frameControl(uint32_t sequence, const RgbaPicture& frame, int framesPerSecond) {
    std::vector<uint8_t> control;
    putBigEndian32(control, sequence);
    putBigEndian32(control, static_cast<uint32_t>(frame.width));
    putBigEndian32(control, static_cast<uint32_t>(frame.height));
    putBigEndian32(control, 0);  // x offset
    putBigEndian32(control, 0);  // y offset
    putBigEndian16(control, 1);  // delay: 1 / framesPerSecond s
    putBigEndian16(control, static_cast<uint16_t>(framesPerSecond));
    // Offsets are 0 and the size is the full picture, so with source blending each frame replaces
    // the whole canvas.
    control.insert(control.end(), {disposeNone, blendSource});
    return control;
}

// A picture fits when its size matches the first picture and its buffer holds exactly width ×
// height × 4 bytes; 1920 × 1080 needs 8,294,400.
bool fits(const RgbaPicture& picture, const RgbaPicture& first) {
    return picture.width == first.width && picture.height == first.height &&
           picture.rgba.size() == static_cast<size_t>(picture.width) * picture.height * bytesPerPixel;
}

}  // namespace

bool writePng(const std::string& path, const RgbaPicture& picture) {
    // A single picture is compared with itself, so in effect only its buffer length is checked.
    if (!fits(picture, picture)) return false;
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);
    putChunk(file, "IHDR", headerChunk(picture));
    putChunk(file, "IDAT", compressedRows(picture));
    putChunk(file, "IEND", {});
    return static_cast<bool>(file);
}

bool writeAnimatedPng(const std::string& path, const std::vector<RgbaPicture>& frames, int framesPerSecond) {
    if (frames.empty() || framesPerSecond <= 0) return false;
    for (const RgbaPicture& frame : frames) {
        if (!fits(frame, frames.front())) return false;
    }
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);
    putChunk(file, "IHDR", headerChunk(frames.front()));
    std::vector<uint8_t> animation;
    putBigEndian32(animation, static_cast<uint32_t>(frames.size()));
    putBigEndian32(animation, 0);  // plays for ever
    putChunk(file, "acTL", animation);

    // fcTL and fdAT share one sequence counter starting at 0: frame 0 uses 0, frame 1 uses 1 and
    // 2, and frame 2 uses 3 and 4.
    uint32_t sequence = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        putChunk(file, "fcTL", frameControl(sequence++, frames[i], framesPerSecond));
        std::vector<uint8_t> data = compressedRows(frames[i]);
        // The first frame goes into IDAT, so it is also the still image that readers without
        // animation show.
        if (i == 0) {
            putChunk(file, "IDAT", data);
            continue;
        }
        std::vector<uint8_t> frameData;
        // An fdAT chunk is IDAT data preceded by its own sequence number.
        putBigEndian32(frameData, sequence++);
        frameData.insert(frameData.end(), data.begin(), data.end());
        putChunk(file, "fdAT", frameData);
    }
    putChunk(file, "IEND", {});
    return static_cast<bool>(file);
}
