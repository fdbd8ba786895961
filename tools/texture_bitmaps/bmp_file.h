#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A square Windows bitmap: 24-bit (red, green, blue per pixel) or 8-bit with a palette of up to
// 256 colours; pixels bottom row first.
struct Bitmap {
    int size = 0;
    std::vector<uint8_t> rgb;      // 24-bit: size × size × 3
    std::vector<uint8_t> palette;  // 8-bit: red, green, blue per entry
    std::vector<uint8_t> indices;  // 8-bit: size × size
};

// Append 16- and 32-bit values little-endian, the byte order of every bitmap field.
inline void put16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

inline void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Writes the bitmap with the 14-byte file header and the 40-byte information header,
// uncompressed; false when the file cannot be written.
bool writeBmpFile(const std::string& path, const Bitmap& bitmap);
