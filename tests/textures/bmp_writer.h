#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes test pictures as Windows bitmap files in any of the stored forms the decoder reads.
namespace bmptest {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// A picture of palette indices, bottom row first; index 0 is the colour RLE may skip over.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;

    Rgb at(int x, int y) const { return palette[indices[size_t(y) * width + x]]; }
    // width × height × 3 bytes of red, green, blue, bottom row first.
    std::vector<uint8_t> rgbRows() const;
};

enum class Header { Info, Core };

struct BmpForm {
    uint16_t bitCount = 24;
    uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    Header header = Header::Info;
    bool topDown = false;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;  // bit fields only
    uint32_t colorsUsed = 0;
};

// The whole file: file header, DIB header, masks, palette, pixels (RLE streams use encoded and
// absolute runs, deltas over index 0, end of line and end of bitmap).
std::string writeBmp(const Picture& picture, const BmpForm& form);

// A file header and a bare 40-byte information header with the given size field.
std::string bmpHeaders(uint32_t headerSize, int32_t width, int32_t height, uint16_t bitCount,
                       uint32_t compression, uint32_t colorsUsed, uint32_t pixelOffset);

}  // namespace bmptest
