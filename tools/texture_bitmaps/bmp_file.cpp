/*
 * Builds a whole BMP file in a string and writes it in one go: the file header, the info header,
 * the palette for 8-bit bitmaps, then the pixel rows, each padded to a multiple of four bytes. A
 * non-empty palette selects the 8-bit form; otherwise rgb supplies 24-bit pixels.
 */
#include "tools/texture_bitmaps/bmp_file.h"

#include <fstream>

namespace {

constexpr uint32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint32_t pixelsPerMetre = 2835;  // 72 dots per inch

std::string pixelRows(const Bitmap& b) {
    bool indexed = !b.palette.empty();
    std::string rows;
    for (int y = 0; y < b.size; ++y) {
        std::string row;
        for (int x = 0; x < b.size; ++x) {
            size_t i = size_t(y) * b.size + x;
            if (indexed) {
                row += char(b.indices[i]);
            } else {
                // BMP keeps 24-bit pixels in blue, green, red order.
                row += {char(b.rgb[i * 3 + 2]), char(b.rgb[i * 3 + 1]), char(b.rgb[i * 3])};
            }
        }
        // Each row is padded to a multiple of four bytes: a 3-pixel 24-bit row of 9 bytes becomes
        // 12.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        rows += row;
    }
    return rows;
}

}  // namespace

bool writeBmpFile(const std::string& path, const Bitmap& b) {
    bool indexed = !b.palette.empty();
    uint32_t colours = indexed ? uint32_t(b.palette.size() / 3) : 0;
    std::string pixels = pixelRows(b);
    // Pixels start after both headers plus 4 bytes per palette entry, so 256 colours give 14 + 40
    // + 1024 = 1078.
    uint32_t pixelOffset = fileHeaderSize + infoHeaderSize + colours * 4;

    std::string file = "BM";
    put32(file, pixelOffset + uint32_t(pixels.size()));
    put32(file, 0);
    put32(file, pixelOffset);
    put32(file, infoHeaderSize);
    put32(file, b.size);
    // A positive height marks the rows as stored bottom first, and pixelRows writes them in the
    // order they are held.
    put32(file, b.size);
    put16(file, 1);
    put16(file, indexed ? 8 : 24);
    // Compression 0 means the pixels are stored uncompressed.
    put32(file, 0);
    put32(file, uint32_t(pixels.size()));
    put32(file, pixelsPerMetre);
    put32(file, pixelsPerMetre);
    put32(file, colours);
    put32(file, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        file += {char(b.palette[i * 3 + 2]), char(b.palette[i * 3 + 1]), char(b.palette[i * 3]), 0};
    }
    file += pixels;
    std::ofstream out(path, std::ios::binary);
    out << file;
    return bool(out.flush());
}
