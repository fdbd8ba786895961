/*
 * Writes an RGBA picture as a minimal PNG: signature, IHDR, one IDAT and an empty IEND, each chunk
 * framed by putChunk with its length and a CRC-32. IDAT holds a zlib stream of stored deflate
 * blocks cut from the filtered rows and closed by their Adler-32.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace {

constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t bitDepth = 8;
constexpr uint8_t colourTypeRgba = 6;
constexpr uint8_t filterNone = 0;
constexpr size_t bytesPerPixel = 4;
// The stored block length field is 16 bits, so no block holds more than 65535 bytes.
constexpr size_t storedBlockMax = 65535;
// Read as a big-endian number, the header must divide by 31: 0x7801 is 30721, which is 31 times
// 991.
constexpr uint8_t zlibHeader[] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
constexpr uint32_t adlerModulus = 65521;

// Reflected CRC-32 with an all-ones start and final inversion, as PNG uses; the table is built
// once, on the first call.
uint32_t crc32(const std::vector<uint8_t>& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < entries.size(); ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Both sums are reduced after every byte, so they stay below 65521 and cannot overflow; empty
// input yields 1.
uint32_t adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % adlerModulus;
        b = (b + a) % adlerModulus;
    }
    return (b << 16) | a;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The CRC covers the type and data but not the length; type must have four characters.
void putChunk(std::ofstream& file, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> chunk;
    putBigEndian(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    putBigEndian(chunk, crc32(body));
    file.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

// The do-while writes one final empty block for empty input. 70000 bytes become a 65535-byte block
// followed by a final 4465-byte one.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out(std::begin(zlibHeader), std::end(zlibHeader));
    size_t offset = 0;
    do {
        size_t length = std::min(storedBlockMax, raw.size() - offset);
        bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        // LEN little-endian, then NLEN, its ones' complement.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);

    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {bitDepth, colourTypeRgba, 0, 0, 0});  // deflate, adaptive filters, no interlace
    putChunk(file, "IHDR", header);

    // Each row gets a leading filter byte, so a 16-pixel icon gives 16 × 65 = 1040 raw bytes, one
    // stored block; rgba must hold height rows of width*4 bytes.
    size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    std::vector<uint8_t> raw;
    for (int row = 0; row < height; ++row) {
        raw.push_back(filterNone);
        auto start = rgba.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        raw.insert(raw.end(), start, start + static_cast<std::ptrdiff_t>(rowBytes));
    }
    putChunk(file, "IDAT", zlibStored(raw));
    putChunk(file, "IEND", {});
    // False if opening or any write failed, since the stream's error state stays set.
    return static_cast<bool>(file);
}
