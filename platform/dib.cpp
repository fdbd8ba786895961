/*
 * Parses DIB headers and colour tables from bounded byte ranges and converts their pixels into a
 * bottom-up 24-bit blue-green-red section. readDibInfo brings both header sizes into one DibHeader
 * form and reads any bit-field masks and the palette; readDibFile does the same behind the 14-byte
 * file header and also locates the pixel bytes. The caller makes a section of the header's size
 * with createDib24Section and passes it to convertDibToSection. That function rejects a size
 * mismatch, then sends uncompressed data row by row through RowConverter, or RLE data through
 * decodeRle.
 */
#include "platform/dib.h"

#include <algorithm>
#include <new>

namespace platform {

namespace {

constexpr size_t maxPaletteEntries = 256;  // 8 bits of index can reach no further
constexpr size_t infoPaletteEntrySize = 4;  // blue, green, red, reserved
constexpr size_t corePaletteEntrySize = 3;  // blue, green, red
constexpr size_t maskTableSize = 12;        // red, green, blue masks after a 40-byte header

// Uncompressed 16 and 32-bit pixels without masks: 5-5-5 and 8-8-8.
constexpr uint32_t rgb555Masks[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t rgb888Masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// Little-endian reads, the same on any host byte order.
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Offsets follow the 40-byte header layout; readDibInfo checks that the whole header is present
// before calling this.
DibHeader readInfoHeader(const uint8_t* p) {
    DibHeader h;
    h.size = readU32(p);
    h.width = static_cast<int32_t>(readU32(p + 4));
    h.height = static_cast<int32_t>(readU32(p + 8));
    h.planes = readU16(p + 12);
    h.bitCount = readU16(p + 14);
    h.compression = readU32(p + 16);
    h.sizeImage = readU32(p + 20);
    h.xPelsPerMeter = static_cast<int32_t>(readU32(p + 24));
    h.yPelsPerMeter = static_cast<int32_t>(readU32(p + 28));
    h.colorsUsed = readU32(p + 32);
    h.colorsImportant = readU32(p + 36);
    return h;
}

// The core header's unsigned 16-bit sizes, in the 40-byte form with no compression.
DibHeader readCoreHeader(const uint8_t* p) {
    DibHeader h;
    // Setting the size to 40 gives later code one form; compression stays 0 (Rgb), so a core
    // header never takes the bit-field or RLE paths.
    h.size = dibInfoHeaderSize;
    h.width = readU16(p + 4);
    h.height = readU16(p + 6);
    h.planes = readU16(p + 8);
    h.bitCount = readU16(p + 10);
    return h;
}

size_t paletteEntries(const DibHeader& h) {
    // A count above 256 is capped, so a header cannot demand a huge table; 16, 24 and 32-bit DIBs
    // without a count get no table.
    if (h.colorsUsed != 0) {
        return std::min<size_t>(h.colorsUsed, maxPaletteEntries);
    }
    switch (h.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// One colour channel of a packed pixel: where its mask starts and how many bits it has.
struct Channel {
    int shift = 0;
    int bits = 0;
};

// shift is the lowest set bit and bits the run of set bits above it: 0x03E0 gives shift 5 and 5
// bits, 0xFF0000 gives shift 16 and 8 bits. Bits past a gap are left out, and a zero mask returns
// early because the first loop would never end.
Channel channelOf(uint32_t mask) {
    Channel c;
    if (mask == 0) {
        return c;
    }
    while (!(mask >> c.shift & 1)) {
        ++c.shift;
    }
    while (c.shift + c.bits < 32 && (mask >> (c.shift + c.bits) & 1)) {
        ++c.bits;
    }
    return c;
}

// Widens a channel to 8 bits by repeating its bits (5-bit 31 gives 255, 0 gives 0); a wider
// channel keeps its top 8 bits.
uint8_t widen(uint32_t pixel, Channel c) {
    if (c.bits == 0) {
        return 0;
    }
    // The 64-bit shift keeps a 32-bit channel from shifting by the full width of a uint32_t.
    uint32_t value = pixel >> c.shift & ((uint64_t(1) << c.bits) - 1);
    int bits = c.bits;
    if (bits > 8) {
        value >>= bits - 8;
        bits = 8;
    }
    uint32_t top = value << (8 - bits);
    uint32_t out = 0;
    // Repeats the top bits into the low ones: 5-bit 22 gives top 176, then 176 | 5 = 181.
    for (int filled = 0; filled < 8; filled += bits) {
        out |= top >> filled;
    }
    return static_cast<uint8_t>(out);
}

void putPixel(uint8_t* row, int64_t x, DibColor c) {
    uint8_t* p = row + x * 3;
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
}

DibColor paletteColor(const DibInfo& info, uint32_t index) {
    return index < info.palette.size() ? info.palette[index] : DibColor{};
}

// Reads the pixels of one uncompressed row into the section's row.
class RowConverter {
public:
    // Channels are picked once: the header's masks with bit-field compression, else 5-5-5 for 16
    // bits and 8-8-8 for the rest; palette and 24-bit rows never use them.
    RowConverter(const DibInfo& info) : info_(info), bitCount_(info.header.bitCount) {
        const uint32_t* masks = bitCount_ == 16 ? rgb555Masks : rgb888Masks;
        if (info.header.compression == static_cast<uint32_t>(DibCompression::BitFields)) {
            red_ = channelOf(info.redMask);
            green_ = channelOf(info.greenMask);
            blue_ = channelOf(info.blueMask);
        } else {
            red_ = channelOf(masks[0]);
            green_ = channelOf(masks[1]);
            blue_ = channelOf(masks[2]);
        }
    }

    void convert(const uint8_t* in, uint8_t* out, int32_t width) const {
        for (int64_t x = 0; x < width; ++x) {
            putPixel(out, x, colorAt(in, x));
        }
    }

private:
    DibColor colorAt(const uint8_t* in, int64_t x) const {
        switch (bitCount_) {
        // The leftmost pixel sits in the high bits: at 1 bit, x = 10 reads bit 5 of byte 1; at 4
        // bits, even x takes the high nibble.
        case 1: return paletteColor(info_, in[x / 8] >> (7 - x % 8) & 1);
        case 4: return paletteColor(info_, in[x / 2] >> (x % 2 ? 0 : 4) & 0xF);
        case 8: return paletteColor(info_, in[x]);
        case 16: return packed(readU16(in + x * 2));
        case 24: return DibColor{in[x * 3], in[x * 3 + 1], in[x * 3 + 2]};
        // Only 32 bits reaches the default case, since convertDibToSection lets through no other
        // depth.
        default: return packed(readU32(in + x * 4));
        }
    }

    DibColor packed(uint32_t pixel) const { return DibColor{widen(pixel, blue_), widen(pixel, green_), widen(pixel, red_)}; }

    const DibInfo& info_;
    int bitCount_;
    Channel red_, green_, blue_;
};

bool convertUncompressed(const DibInfo& info, const uint8_t* pixels, size_t pixelsSize, Dib24Section& section) {
    const DibHeader& h = info.header;
    // Each input row is padded to 4 bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16
    // bytes.
    uint64_t inStride = (uint64_t(h.width) * h.bitCount + 31) / 32 * 4;
    uint64_t rows = static_cast<uint64_t>(section.height);
    // Every row must be present before anything is written, so short data leaves the section
    // untouched.
    if (inStride * rows > pixelsSize) {
        return false;
    }
    RowConverter converter(info);
    bool topDown = h.height < 0;
    for (uint64_t r = 0; r < rows; ++r) {
        // Input rows run bottom-up unless the height is negative: with 4 top-down rows, input row
        // 0 goes to section row 3.
        int32_t fromBottom = static_cast<int32_t>(topDown ? rows - 1 - r : r);
        converter.convert(pixels + r * inStride, section.row(fromBottom), section.width);
    }
    return true;
}

// Decodes an RLE8 or RLE4 stream: encoded runs, absolute runs padded to 16 bits, end of line,
// delta and end of bitmap. Pixels past the row's end are dropped; the stream ends at its last
// whole pair, at end of bitmap, or above the top row.
void decodeRle(const DibInfo& info, const uint8_t* in, size_t size, Dib24Section& section) {
    const bool fourBit = info.header.bitCount == 4;
    const int64_t width = section.width;
    const int64_t rows = section.height;
    int64_t x = 0;
    int64_t y = 0;
    auto put = [&](uint32_t index) {
        if (x < width) {
            putPixel(section.row(static_cast<int32_t>(y)), x, paletteColor(info, index));
            ++x;
        }
    };
    size_t pos = 0;
    // Each step reads a two-byte pair; y counts from the bottom row, so y reaching rows means the
    // stream has passed the top.
    while (pos + 1 < size && y < rows) {
        uint8_t count = in[pos++];
        uint8_t value = in[pos++];
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // Encoded 4-bit runs alternate the high and low nibbles of value: count 5 with
                // value 0x12 gives 1, 2, 1, 2, 1.
                put(fourBit ? (i % 2 ? value & 0xF : value >> 4) : value);
            }
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return;
        case 2:  // delta: move right and up
            if (pos + 1 >= size) {
                return;
            }
            // x is clamped to the width so that later pixels are dropped by put; y is not clamped,
            // and the loop test stops decoding once y passes the top.
            x = std::min<int64_t>(x + in[pos], width);
            y += in[pos + 1];
            pos += 2;
            break;
        default: {  // absolute run of `value` pixels
            // 4-bit pixels pack two to a byte: a run of 5 takes 3 bytes, and the pad below makes
            // that 4.
            size_t bytes = fourBit ? (value + 1u) / 2 : value;
            if (pos + bytes > size) {
                return;
            }
            for (int i = 0; i < value; ++i) {
                put(fourBit ? (i % 2 ? in[pos + i / 2] & 0xF : in[pos + i / 2] >> 4) : in[pos + i]);
            }
            pos += bytes + bytes % 2;
            break;
        }
        }
    }
}

bool isUncompressedDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

}  // namespace

DibInfoResult readDibInfo(const uint8_t* bytes, size_t size, DibInfo& info) {
    if (size < 4) {
        return DibInfoResult::UnknownFormat;
    }
    uint32_t headerSize = readU32(bytes);
    if (headerSize != dibInfoHeaderSize && headerSize != dibCoreHeaderSize) {
        return DibInfoResult::UnknownFormat;
    }
    if (size < headerSize) {
        return DibInfoResult::Damaged;
    }
    bool core = headerSize == dibCoreHeaderSize;
    // info is reset only once the header size has passed both checks, so UnknownFormat and an
    // undersized Damaged leave the caller's info as it was.
    info = DibInfo{};
    info.header = core ? readCoreHeader(bytes) : readInfoHeader(bytes);
    size_t offset = headerSize;
    if (!core && info.header.compression == static_cast<uint32_t>(DibCompression::BitFields)) {
        // size is at least headerSize here, so size - offset cannot wrap.
        if (size - offset < maskTableSize) {
            return DibInfoResult::Damaged;
        }
        info.redMask = readU32(bytes + offset);
        info.greenMask = readU32(bytes + offset + 4);
        info.blueMask = readU32(bytes + offset + 8);
        offset += maskTableSize;
    }
    size_t entrySize = core ? corePaletteEntrySize : infoPaletteEntrySize;
    size_t entries = paletteEntries(info.header);
    // Dividing the remaining bytes instead of multiplying the entries keeps the check free of
    // overflow.
    if ((size - offset) / entrySize < entries) {
        return DibInfoResult::Damaged;
    }
    info.palette.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* p = bytes + offset + i * entrySize;
        info.palette[i] = DibColor{p[0], p[1], p[2]};
    }
    return DibInfoResult::Ok;
}

DibInfoResult readDibFile(const uint8_t* bytes, size_t size, DibFile& file) {
    constexpr size_t pixelOffsetField = 10;
    if (size < bitmapFileHeaderSize) {
        return DibInfoResult::UnknownFormat;
    }
    // Pixels are located whatever the header result is; the caller is to check the result before
    // converting.
    DibInfoResult result = readDibInfo(bytes + bitmapFileHeaderSize, size - bitmapFileHeaderSize, file.info);
    uint32_t pixelOffset = readU32(bytes + pixelOffsetField);
    // An offset at or past the end gives null and a size of 0, so any conversion reads no pixel
    // bytes.
    file.pixels = pixelOffset < size ? bytes + pixelOffset : nullptr;
    file.pixelsSize = pixelOffset < size ? size - pixelOffset : 0;
    return result;
}

bool createDib24Section(int32_t width, int32_t height, Dib24Section& section) {
    // The 64-bit negation handles the most negative height; the section is always bottom-up with
    // the absolute height.
    int64_t rows = height < 0 ? -int64_t(height) : height;
    if (width <= 0 || rows == 0) {
        return false;
    }
    uint64_t stride = (uint64_t(width) * 3 + 3) / 4 * 4;
    // Dividing the limit avoids overflowing the product: width 4096 gives stride 12288, which
    // allows up to 5461 rows.
    if (stride > maxDib24SectionBytes / static_cast<uint64_t>(rows)) {
        return false;
    }
    // The trailing () zero-fills the buffer, which makes it black; nothrow turns a failed
    // allocation into false.
    uint8_t* bits = new (std::nothrow) uint8_t[stride * rows]();
    if (!bits) {
        return false;
    }
    section.width = width;
    section.height = static_cast<int32_t>(rows);
    section.stride = stride;
    section.bits.reset(bits);
    return true;
}

bool convertDibToSection(const DibInfo& info, const uint8_t* pixels, size_t pixelsSize, Dib24Section& section) {
    const DibHeader& h = info.header;
    int64_t rows = h.height < 0 ? -int64_t(h.height) : h.height;
    // A top-down DIB matches the section by its absolute height.
    if (!section.bits || h.width != section.width || rows != section.height) {
        return false;
    }
    switch (static_cast<DibCompression>(h.compression)) {
    case DibCompression::Rgb:
        return isUncompressedDepth(h.bitCount) && convertUncompressed(info, pixels, pixelsSize, section);
    case DibCompression::BitFields:
        return (h.bitCount == 16 || h.bitCount == 32) && convertUncompressed(info, pixels, pixelsSize, section);
    case DibCompression::Rle8:
    case DibCompression::Rle4: {
        int wantedBits = h.compression == static_cast<uint32_t>(DibCompression::Rle8) ? 8 : 4;
        // The depth must match the compression, and a negative (top-down) height is refused.
        if (h.bitCount != wantedBits || h.height < 0) {
            return false;
        }
        decodeRle(info, pixels, pixelsSize, section);
        // An RLE stream that ends early still counts as converted.
        return true;
    }
    }
    // Compression values outside the enum leave the switch and are refused.
    return false;
}

}  // namespace platform
