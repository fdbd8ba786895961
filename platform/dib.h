#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Device-independent bitmaps (DIBs): reading their header and colour table, and converting their
// pixels into a 24-bit picture. Everything is read from caller-given byte ranges and nothing past
// their ends, whatever the header claims.
namespace platform {

enum class DibCompression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

constexpr uint32_t dibInfoHeaderSize = 40;
constexpr uint32_t dibCoreHeaderSize = 12;

// The fields of the 40-byte information header; a 12-byte core header is read into this form.
struct DibHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative when the rows are stored top row first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};

struct DibColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
};

// A DIB's header and colour table in the 40-byte form, what the conversion reads besides pixels.
struct DibInfo {
    DibHeader header;
    uint32_t redMask = 0;  // the three masks are read for bit-field compression only
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    std::vector<DibColor> palette;
};

enum class DibInfoResult { Ok, UnknownFormat, Damaged };

constexpr size_t bitmapFileHeaderSize = 14;

// Reads the header at `bytes` (40-byte information or 12-byte core header, whose 3-byte palette
// entries are widened) and the colour table after it: the colours-used count when non-zero
// (40-byte header only), else 2, 16 or 256 entries for 1, 4 or 8 bits per pixel, none deeper.
// UnknownFormat for any other header size; Damaged when header or table run past `size`.
DibInfoResult readDibInfo(const uint8_t* bytes, size_t size, DibInfo& info);

// A bitmap file's DIB and where its pixels lie in the file.
struct DibFile {
    DibInfo info;
    const uint8_t* pixels = nullptr;  // null when the pixel offset lies past the end
    size_t pixelsSize = 0;            // bytes from the pixel offset to the end of the file
};

// Reads a bitmap file: the 14-byte file header, whose 32-bit value at byte 10 is the offset of the
// pixels, then the DIB header and colour table at byte 14 (readDibInfo). A file too short for
// the header size is UnknownFormat.
DibInfoResult readDibFile(const uint8_t* bytes, size_t size, DibFile& file);

// A 24-bit picture: rows of blue, green, red bytes, each padded to a multiple of 4 bytes, bottom
// row first. A new section is black.
struct Dib24Section {
    int32_t width = 0;
    int32_t height = 0;
    size_t stride = 0;  // bytes from one row to the next
    std::unique_ptr<uint8_t[]> bits;

    uint8_t* row(int32_t fromBottom) const { return bits.get() + stride * static_cast<size_t>(fromBottom); }
};

// The most a section may take: a 4096-square picture fits, while a header cannot make a
// screensaver texture cost gigabytes.
constexpr uint64_t maxDib24SectionBytes = uint64_t(64) << 20;

// Makes a black section of `width` × |`height`| pixels; false when it cannot be had: a size that
// is not positive, one of more than maxDib24SectionBytes, or one that cannot be allocated.
bool createDib24Section(int32_t width, int32_t height, Dib24Section& section);

// Converts the DIB into `section`, which has its width and |height|: 1, 4, 8, 16, 24 or 32 bits per
// pixel, uncompressed; RLE8 and RLE4 (bottom-up only); bit-field masks for 16 and 32 bits. Palette
// indices past the table give black; pixels that RLE skips stay as they were. Reads only
// `pixels[0, pixelsSize)`; false when the DIB cannot be converted or its rows are not all there.
bool convertDibToSection(const DibInfo& info, const uint8_t* pixels, size_t pixelsSize,
                         Dib24Section& section);

}  // namespace platform
