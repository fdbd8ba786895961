/*
 * Builds BMP files from Picture, a palette plus one index per pixel stored bottom row first.
 * writeBmp first makes the pixel bytes, uncompressed rows or an RLE stream, because the
 * information header records their size. It then adds the header, the masks and the palette, and a
 * file header whose offset counts them all. bmpHeaders gives bare headers with any field values,
 * so tests can build damaged files by hand.
 */
#include "tests/textures/bmp_writer.h"

#include "tools/texture_bitmaps/bmp_file.h"

namespace bmptest {

namespace {

constexpr uint32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint32_t coreHeaderSize = 12;
// Compression codes as stored in the information header.
constexpr uint32_t bitFields = 3;
constexpr uint32_t rle8 = 1;
constexpr uint32_t rle4 = 2;

// An 8-bit channel scaled into the bits of `mask` (repeating its bits when the mask is wider).
uint32_t packChannel(uint8_t value, uint32_t mask) {
    // With no mask bit set, the shift loop below would never end, so zero returns early.
    if (!mask) {
        return 0;
    }
    int shift = 0, bits = 0;
    while (!(mask >> shift & 1)) ++shift;
    while (shift + bits < 32 && (mask >> (shift + bits) & 1)) ++bits;
    // Narrow masks keep the top bits, and wide ones repeat the high bits below. For example, mask
    // 0xF800 (shift 11, 5 bits) turns 200 into 25 << 11. Mask 0x3FF00000 (shift 20, 10 bits) turns
    // 200 into (800 | 3) = 803 << 20.
    uint64_t v = bits <= 8 ? value >> (8 - bits) : (uint64_t(value) << (bits - 8)) | (value >> (16 - bits));
    return uint32_t(v << shift) & mask;
}

std::string uncompressedRow(const Picture& p, const BmpForm& f, int y) {
    std::string row;
    uint32_t rMask = f.redMask, gMask = f.greenMask, bMask = f.blueMask;
    if (f.compression != bitFields) {
        // Without bit fields, 16-bit pixels use 5-5-5 and 32-bit pixels 8-8-8 masks; 24-bit writes
        // bytes directly below.
        rMask = f.bitCount == 16 ? 0x7C00 : 0xFF0000;
        gMask = f.bitCount == 16 ? 0x03E0 : 0x00FF00;
        bMask = f.bitCount == 16 ? 0x001F : 0x0000FF;
    }
    uint32_t bitBuffer = 0;
    int bitsHeld = 0;
    for (int x = 0; x < p.width; ++x) {
        uint8_t index = p.indices[size_t(y) * p.width + x];
        Rgb c = p.at(x, y);
        uint32_t packed = packChannel(c.red, rMask) | packChannel(c.green, gMask) | packChannel(c.blue, bMask);
        switch (f.bitCount) {
        case 1:
        case 4:
            // Earlier pixels end up in the high bits, so the first pixel is the top bit or nibble
            // of each byte.
            bitBuffer = bitBuffer << f.bitCount | index;
            bitsHeld += f.bitCount;
            if (bitsHeld == 8) {
                row += char(bitBuffer);
                bitBuffer = 0;
                bitsHeld = 0;
            }
            break;
        case 8: row += char(index); break;
        case 16: put16(row, packed); break;
        case 24: row += {char(c.blue), char(c.green), char(c.red)}; break;
        default: put32(row, packed); break;
        }
    }
    // A partial last byte is shifted so its pixels sit in the high bits, as if the row continued
    // with zeros.
    if (bitsHeld) {
        row += char(bitBuffer << (8 - bitsHeld));
    }
    // Rows are padded to a multiple of 4 bytes; 21 pixels at 24 bits are 63 bytes, padded to 64.
    while (row.size() % 4) {
        row += '\0';
    }
    return row;
}

// RLE of one row: runs of index 0 become deltas (or the end of line), runs of three or more
// equal indices encoded runs, the rest absolute runs of even length (some readers mishandle odd
// RLE4 ones) or single encoded pixels.
void rleRow(const Picture& p, int y, bool fourBit, std::string& out) {
    auto at = [&](int x) { return p.indices[size_t(y) * p.width + x]; };
    auto runLength = [&](int x) {
        int n = 1;
        while (x + n < p.width && at(x + n) == at(x) && n < 255) ++n;
        return n;
    };
    int x = 0;
    while (x < p.width) {
        int run = runLength(x);
        if (at(x) == 0) {
            // A zero run reaching the row end is left out, since end of line or end of bitmap
            // skips it anyway.
            if (x + run == p.width) break;
            // Delta escape: 0, 2, then run columns right and 0 rows up.
            out += {0, 2, char(run), 0};
        } else if (run >= 3) {
            // In RLE4 an encoded run alternates the byte's two nibbles, so the index is put in
            // both.
            out += {char(run), char(fourBit ? at(x) << 4 | at(x) : at(x))};
        } else {
            int n = 0;
            while (x + n < p.width && at(x + n) != 0 && runLength(x + n) < 3 && n < 254) ++n;
            n -= n % 2;
            // Counts 0 and 2 cannot be absolute runs, since 0,0 means end of line and 0,2 a delta,
            // so a single encoded pixel is written instead.
            if (n < 4) {
                out += {1, char(fourBit ? at(x) << 4 : at(x))};
                run = 1;
            } else {
                out += {0, char(n)};
                std::string literal;
                for (int i = 0; i < n; ++i) {
                    if (!fourBit) literal += char(at(x + i));
                    else if (i % 2) literal.back() = char(literal.back() | at(x + i));
                    else literal += char(at(x + i) << 4);
                }
                // Absolute runs must end on a 16-bit boundary.
                if (literal.size() % 2) literal += '\0';
                out += literal;
                run = n;
            }
        }
        x += run;
    }
}

// Top rows of index 0 are dropped, since end of bitmap leaves them unset, which decodes as index
// 0.
std::string rleStream(const Picture& p, bool fourBit) {
    std::string out;
    int lastRow = p.height - 1;
    while (lastRow >= 0) {
        bool blank = true;
        for (int x = 0; x < p.width; ++x) blank = blank && p.indices[size_t(lastRow) * p.width + x] == 0;
        if (!blank) break;
        --lastRow;
    }
    for (int y = 0; y <= lastRow; ++y) {
        rleRow(p, y, fourBit, out);
        // No end of line after the last row, since end of bitmap follows.
        if (y < lastRow) out += {0, 0};
    }
    out += {0, 1};
    // Padded as writers pad pixel data, and by at least one pair: ImageMagick reads one past the end.
    out += {0, 0};
    while (out.size() % 4) out += '\0';
    return out;
}

std::string pixelBytes(const Picture& p, const BmpForm& f) {
    if (f.compression == rle8 || f.compression == rle4) {
        return rleStream(p, f.compression == rle4);
    }
    std::string bytes;
    for (int r = 0; r < p.height; ++r) {
        bytes += uncompressedRow(p, f, f.topDown ? p.height - 1 - r : r);
    }
    return bytes;
}

std::string colourTable(const Picture& p, const BmpForm& f) {
    std::string table;
    if (f.compression == bitFields) {
        put32(table, f.redMask);
        put32(table, f.greenMask);
        put32(table, f.blueMask);
    }
    // Palette length: colorsUsed if set, else 2 to the bit count for 8 bits or fewer, else none;
    // missing colours are black.
    size_t entries = f.colorsUsed ? f.colorsUsed : f.bitCount <= 8 ? size_t(1) << f.bitCount : 0;
    for (size_t i = 0; i < entries; ++i) {
        Rgb c = i < p.palette.size() ? p.palette[i] : Rgb{};
        table += {char(c.blue), char(c.green), char(c.red)};
        // Core header palette entries have 3 bytes, information header entries 4.
        if (f.header == Header::Info) table += '\0';
    }
    return table;
}

void putFileHeader(std::string& s, uint32_t fileSize, uint32_t pixelOffset) {
    s += "BM";
    put32(s, fileSize);
    put32(s, 0);
    put32(s, pixelOffset);
}

}  // namespace

// Bottom row first, matching Decoded.
std::vector<uint8_t> Picture::rgbRows() const {
    std::vector<uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = at(x, y);
            rows.insert(rows.end(), {c.red, c.green, c.blue});
        }
    }
    return rows;
}

std::string writeBmp(const Picture& p, const BmpForm& f) {
    std::string pixels = pixelBytes(p, f);
    std::string header;
    if (f.header == Header::Core) {
        put32(header, coreHeaderSize);
        put16(header, p.width);
        put16(header, p.height);
        put16(header, 1);
        put16(header, f.bitCount);
    } else {
        put32(header, infoHeaderSize);
        put32(header, p.width);
        // A negative height marks rows stored top first, matching pixelBytes's order.
        put32(header, f.topDown ? -p.height : p.height);
        put16(header, 1);
        put16(header, f.bitCount);
        put32(header, f.compression);
        put32(header, pixels.size());
        put32(header, 2835);  // 72 dots per inch
        put32(header, 2835);
        put32(header, f.colorsUsed);
        put32(header, 0);
    }
    std::string table = colourTable(p, f);
    // For example, 8 bits with the information header: 14 + 40 + 1024 = 1078.
    uint32_t pixelOffset = fileHeaderSize + header.size() + table.size();
    std::string file;
    putFileHeader(file, pixelOffset + pixels.size(), pixelOffset);
    return file + header + table + pixels;
}

// The file size field is set to pixelOffset, and the image size field to 0.
std::string bmpHeaders(uint32_t headerSize, int32_t width, int32_t height, uint16_t bitCount,
                       uint32_t compression, uint32_t colorsUsed, uint32_t pixelOffset) {
    std::string file;
    putFileHeader(file, pixelOffset, pixelOffset);
    put32(file, headerSize);
    put32(file, width);
    put32(file, height);
    put16(file, 1);
    put16(file, bitCount);
    put32(file, compression);
    put32(file, 0);
    put32(file, 2835);
    put32(file, 2835);
    put32(file, colorsUsed);
    put32(file, 0);
    return file;
}

}  // namespace bmptest
