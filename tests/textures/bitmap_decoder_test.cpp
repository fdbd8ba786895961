/*
 * Checks decodeBitmapFile against files written by bmptest in every stored form, against
 * hand-built RLE streams, and against damaged or oversized headers. Each picture is decoded by
 * decodeBitmapFile and, for the form cases, also by Pillow or ImageMagick run as a child process.
 * Both results are compared as RGB bytes with the bottom row first. MessageLog captures the
 * message boxes, so each test can require either no message or exactly the expected ones. The
 * shipped bitmaps are read from the build tree and must match Pillow exactly.
 */
#include "saver/model/bitmap_decoder.h"

#include "tests/support/process.h"
#include "tests/textures/bmp_writer.h"
#include "tests/textures/message_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using bmptest::BmpForm;
using bmptest::Header;
using bmptest::Picture;
using bmptest::Rgb;

namespace {

// Common shape for both decoders' output, so that the two can be compared byte for byte.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // bottom row first
};

// The picture as an independent decoder reads it, from its PPM output (top row first). Pillow
// 9.4 reads RLE deltas wrongly, so RLE forms are checked against ImageMagick.
enum class Reference { Pillow, ImageMagick };

// Runs the reference decoder, parses its binary PPM (P6) output, and flips the rows so the result
// is bottom row first like Decoded.
Decoded decodeWithReference(const std::string& path, Reference reference) {
    static const char pillowScript[] =
        "import sys\n"
        "from PIL import Image\n"
        "Image.open(sys.argv[1]).convert('RGB').save(sys.stdout.buffer, 'PPM')\n";
    std::vector<std::string> argv = reference == Reference::Pillow
                                        ? std::vector<std::string>{"/usr/bin/python3", "-c", pillowScript, path}
                                        : std::vector<std::string>{"/usr/bin/convert", path, "-depth", "8", "ppm:-"};
    testsupport::Child child(argv);
    // EXPECT rather than ASSERT: a failing tool still falls through to the parse, whose empty
    // output then fails the size checks.
    EXPECT_EQ(child.wait(std::chrono::seconds(30)), 0) << child.standardError();
    std::istringstream ppm(child.standardOutput());
    std::string magic;
    int maxValue = 0;
    Decoded d;
    ppm >> magic >> d.width >> d.height >> maxValue;
    // Consumes the single whitespace byte that separates the maximum value from the binary pixel
    // data.
    ppm.get();
    std::string data((std::istreambuf_iterator<char>(ppm)), std::istreambuf_iterator<char>());
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(data.size(), size_t(d.width) * d.height * 3);
    size_t rowBytes = size_t(d.width) * 3;
    // The size guard leaves rgb empty when the data is short, so largestDifference later reports
    // 256 instead of reading past the string.
    for (int y = d.height - 1; y >= 0 && data.size() >= rowBytes * d.height; --y) {
        d.rgb.insert(d.rgb.end(), data.begin() + rowBytes * y, data.begin() + rowBytes * (y + 1));
    }
    return d;
}

// A null image leaves width, height and rgb at zero and empty, so the callers' checks fail instead
// of dereferencing.
Decoded decodeWithOurs(const std::string& path) {
    RGBImagePtr image = decodeBitmapFile(path.c_str());
    Decoded d;
    if (image) {
        d.width = image->width;
        d.height = image->height;
        d.rgb.assign(image->pixels, image->pixels + size_t(d.width) * d.height * 3);
    }
    return d;
}

// Largest difference of any channel, or 256 when the sizes differ.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // A size mismatch cannot occur within channel range (at most 255), so 256 always fails any
    // tolerance check.
    if (a.size() != b.size()) {
        return 256;
    }
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

// 21 × 9 pixels of 16 colours: long runs, varied stretches, a hole of index 0 (black) in the
// middle of rows 2 to 4, black row ends and a black top row, so that RLE uses every code.
Picture sixteenColours() {
    // Rows are stored bottom first, so y equal to height minus 1 (8) is the top row, which is all
    // index 0. For example, at y 0, x 6 the index is 1 + (42 + 0) % 15 = 13. Every branch stays
    // within 0 to 15.
    Picture p;
    p.width = 21;
    p.height = 9;
    p.palette = {{0, 0, 0},      {255, 255, 255}, {255, 0, 0},    {0, 255, 0},    {0, 0, 255},    {128, 64, 32},
                 {1, 2, 3},      {254, 253, 252}, {17, 34, 51},   {200, 100, 50}, {99, 199, 149}, {7, 77, 177},
                 {250, 5, 128},  {60, 60, 60},    {123, 231, 45}, {33, 3, 213}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            int index = 5 + y;
            if (y == p.height - 1) index = 0;
            else if (x < 6) index = 1 + y % 3;
            else if (x < 14) index = 1 + (x * 7 + y * 3) % 15;
            else if (x < 17 && y >= 2 && y < 5) index = 0;
            else if (x >= 18 && y % 2 == 0) index = 0;
            p.indices.push_back(uint8_t(index));
        }
    }
    return p;
}

// The same layout reduced to indices 0 and 1, for the 1-bit forms whose palette holds only two
// colours.
Picture twoColours() {
    Picture p = sixteenColours();
    p.palette = {{10, 20, 30}, {240, 200, 100}};
    for (uint8_t& index : p.indices) index %= 2;
    return p;
}

// One stored form to write, plus the decoder that checks it and the largest channel difference
// allowed.
struct FormCase {
    const char* name;
    BmpForm form;
    Reference reference;
    int tolerance;  // 1 where 4-, 5-, 6- or 10-bit channels are resized to 8 bits
    bool twoColour = false;
};

// Compression 0 is uncompressed, 1 RLE8, 2 RLE4 and 3 bit fields, as in BmpForm.
BmpForm form(uint16_t bits, uint32_t compression = 0, Header header = Header::Info) {
    BmpForm f;
    f.bitCount = bits;
    f.compression = compression;
    f.header = header;
    return f;
}

// Bit fields always use compression 3, which makes writeBmp put the three masks before the
// palette.
BmpForm bitFields(uint16_t bits, uint32_t red, uint32_t green, uint32_t blue) {
    BmpForm f = form(bits, 3);
    f.redMask = red;
    f.greenMask = green;
    f.blueMask = blue;
    return f;
}

BmpForm with(BmpForm f, bool topDown, uint32_t colorsUsed) {
    f.topDown = topDown;
    f.colorsUsed = colorsUsed;
    return f;
}

// Forms with tolerance 1 are only compared with the reference; tolerance 0 forms must also give
// the picture's exact palette colours.
const FormCase formCases[] = {
    {"1 bit", form(1), Reference::Pillow, 0, true},
    {"1 bit core header", form(1, 0, Header::Core), Reference::Pillow, 0, true},
    {"4 bit", form(4), Reference::Pillow, 0},
    {"4 bit core header", form(4, 0, Header::Core), Reference::Pillow, 0},
    {"4 bit RLE4", form(4, 2), Reference::ImageMagick, 0},
    {"8 bit", form(8), Reference::Pillow, 0},
    {"8 bit 16 colours used", with(form(8), false, 16), Reference::Pillow, 0},
    {"8 bit core header", form(8, 0, Header::Core), Reference::Pillow, 0},
    {"8 bit RLE8", form(8, 1), Reference::ImageMagick, 0},
    {"8 bit RLE8 16 colours used", with(form(8, 1), false, 16), Reference::ImageMagick, 0},
    {"16 bit 5-5-5", form(16), Reference::Pillow, 1},
    {"16 bit fields 5-6-5", bitFields(16, 0xF800, 0x07E0, 0x001F), Reference::Pillow, 1},
    {"16 bit fields 5-5-5", bitFields(16, 0x7C00, 0x03E0, 0x001F), Reference::Pillow, 1},
    {"24 bit", form(24), Reference::Pillow, 0},
    {"24 bit core header", form(24, 0, Header::Core), Reference::Pillow, 0},
    {"24 bit top-down", with(form(24), true, 0), Reference::Pillow, 0},
    {"32 bit", form(32), Reference::Pillow, 0},
    {"32 bit top-down", with(form(32), true, 0), Reference::ImageMagick, 0},
    {"32 bit fields X-B-G-R", bitFields(32, 0xFF000000, 0x00FF0000, 0x0000FF00), Reference::Pillow, 0},
    {"32 bit fields 10-10-10", bitFields(32, 0x3FF00000, 0x000FFC00, 0x000003FF), Reference::ImageMagick, 1},
};

}  // namespace

// One path is rewritten for every case, so each case decodes only the file it has just written.
TEST(BitmapDecoder, EveryStoredFormGivesThePictureAsAnIndependentDecoderReadsIt) {
    testsupport::TempDir dir;
    MessageLog log;
    for (const FormCase& c : formCases) {
        SCOPED_TRACE(c.name);
        Picture picture = c.twoColour ? twoColours() : sixteenColours();
        std::string path = dir.path() + "/form.bmp";
        testsupport::writeFile(path, bmptest::writeBmp(picture, c.form));

        Decoded ours = decodeWithOurs(path);
        Decoded reference = decodeWithReference(path, c.reference);
        EXPECT_EQ(ours.width, picture.width);
        EXPECT_EQ(ours.height, picture.height);
        EXPECT_EQ(reference.width, picture.width);
        // Ours is compared with the reference within the tolerance; the reference's own height is
        // not checked, only its width.
        EXPECT_LE(largestDifference(ours.rgb, reference.rgb), c.tolerance);
        if (c.tolerance == 0) {
            // Exact match with the source colours, possible only when no channel was narrowed
            // below 8 bits.
            EXPECT_EQ(ours.rgb, picture.rgbRows());
        }
    }
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST(BitmapDecoder, FivePixelWideRowsLoseTheirFillerByte) {
    // Two rows of 5 pixels: 15 bytes of pixels and one filler byte (0xEE) each.
    std::string file = bmptest::bmpHeaders(40, 5, 2, 24, 0, 0, 54);
    // Pixels are stored blue, green, red, so bytes 1, 2, 3 are the pixel red 3, green 2, blue 1.
    const uint8_t bottom[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xEE};
    const uint8_t top[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 0xEE};
    file.append(reinterpret_cast<const char*>(bottom), sizeof bottom);
    file.append(reinterpret_cast<const char*>(top), sizeof top);
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() + "/five.bmp", file);

    Decoded ours = decodeWithOurs(dir.path() + "/five.bmp");
    // Each triple reversed to red, green, blue, with 0xEE appearing nowhere; row order stays
    // bottom first.
    const std::vector<uint8_t> expected = {3,  2,  1,  6,  5,  4,  9,  8,  7,  12, 11, 10, 15, 14, 13,
                                           23, 22, 21, 26, 25, 24, 29, 28, 27, 32, 31, 30, 35, 34, 33};
    EXPECT_EQ(ours.width, 5);
    EXPECT_EQ(ours.height, 2);
    EXPECT_EQ(ours.rgb, expected);
}

namespace {

// A raw stream for a 4 by 3 picture, decoded with a 16-entry grey palette.
struct RleCase {
    const char* name;
    uint32_t compression;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> expected;  // 4 × 3 palette indices, bottom row first; 9 stays black
};

// Palette index i is grey 20 × i; pixels that the stream never sets stay black.
std::vector<uint8_t> greys(const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> rgb;
    for (uint8_t i : indices) {
        // Index 9 maps to black rather than 180 because no stream sets it, so 9 in expected marks
        // a pixel left untouched.
        uint8_t v = i == 9 ? 0 : uint8_t(20 * i);
        rgb.insert(rgb.end(), {v, v, v});
    }
    return rgb;
}

// First case: 6,1 writes four 1s and drops two at the row end; 0,0 ends the line; 0,3 gives 2,3,4
// plus a pad byte; delta 0,1 moves up at x 3; 1,5 sets it; 0,1 ends, and 7,7 is ignored. Third
// case: delta 200 stops at the row end, so 2,6 draws nothing. Fourth: 0,9 needs nine bytes but
// only two remain, so neither is drawn.
const RleCase rleCases[] = {
    {"RLE8 run past the row end, odd absolute run, delta up, end of bitmap", 1,
     {6, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 2, 0, 1, 1, 5, 0, 1, 7, 7},
     {1, 1, 1, 1, 2, 3, 4, 9, 9, 9, 9, 5}},
    {"RLE4 run past the row end, odd absolute run, delta up, end of bitmap", 2,
     {6, 0x12, 0, 0, 0, 3, 0x23, 0x40, 0, 2, 0, 1, 1, 0x50, 0, 1, 7, 0x77},
     {1, 2, 1, 2, 2, 3, 4, 9, 9, 9, 9, 5}},
    {"RLE8 delta past the row end clamps, stream ends without end of bitmap", 1,
     {1, 3, 0, 2, 200, 0, 2, 6, 0, 0, 3, 4},
     {3, 9, 9, 9, 4, 4, 4, 9, 9, 9, 9, 9}},
    {"RLE8 absolute run longer than the stream stops the picture", 1,
     {2, 1, 0, 0, 0, 9, 1, 2},
     {1, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    {"RLE8 lines past the top are ignored", 1,
     {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 6, 0, 0, 4, 6, 0, 1},
     {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
};

}  // namespace

TEST(BitmapDecoder, RleStreamsFollowTheirEscapesAndStayInsideThePicture) {
    testsupport::TempDir dir;
    MessageLog log;
    for (const RleCase& c : rleCases) {
        SCOPED_TRACE(c.name);
        // Compression 1 is RLE8 and 2 is RLE4; the pixel offset is 54 + 16 × 4 = 118.
        uint16_t bits = c.compression == 1 ? 8 : 4;
        uint32_t paletteEntries = 16;
        uint32_t pixelOffset = 54 + paletteEntries * 4;
        std::string file = bmptest::bmpHeaders(40, 4, 3, bits, c.compression, paletteEntries, pixelOffset);
        for (uint32_t i = 0; i < paletteEntries; ++i) {
            // Palette entries of the information header are blue, green, red and a zero byte.
            file += {char(20 * i), char(20 * i), char(20 * i), 0};
        }
        file.append(c.stream.begin(), c.stream.end());
        std::string path = dir.path() + "/rle.bmp";
        testsupport::writeFile(path, file);

        // Compared with greys of the expected indices.
        EXPECT_EQ(decodeWithOurs(path).rgb, greys(c.expected));
    }
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

namespace {

// A file expected to be refused, with the one message box it must show.
struct FailureCase {
    const char* name;
    std::string file;
    const char* message;
};

// Pads headers with filler pixel bytes of 0x55, enough or too few depending on the case.
std::string withPixels(std::string headers, size_t bytes) { return headers + std::string(bytes, '\x55'); }

// Each text matches MessageLog's "caption: text" form for one message box.
const char unknownFormat[] = "Error: Unknown DIB file format.";
const char conversionError[] = "Error: Image file conversion error.";
const char outOfMemory[] = "Error: Out of memory.";

// Keeps the 14-byte file header and the 12 of the size field, then writes the 16-bit width and
// height, planes 1 and 24 bits per pixel.
std::string coreHeaderFile(uint16_t width, uint16_t height) {
    std::string file = bmptest::bmpHeaders(12, 0, 0, 0, 0, 0, 26).substr(0, 18);
    file += {char(width & 0xFF), char(width >> 8), char(height & 0xFF), char(height >> 8), 1, 0, 24, 0};
    return withPixels(file, 64);
}

// 1080 bytes: headers, a 256-colour palette and an RLE8 stream that ends at once.
std::string rle8EndOnly(int32_t width, int32_t height) {
    // 54 header bytes and 1024 palette bytes give the pixel offset 1078; the stream is only 0,1,
    // end of bitmap, so the declared size alone must cause the refusal.
    return bmptest::bmpHeaders(40, width, height, 8, 1, 0, 1078) + std::string(1024, '\0') + std::string("\0\1", 2);
}

std::vector<FailureCase> failureCases() {
    using bmptest::bmpHeaders;
    // 54 header bytes plus three 4-byte masks reach 66; cutting at 60 keeps only 6 mask bytes.
    std::string masksCutShort = bmpHeaders(40, 2, 2, 16, 3, 0, 66);
    return {
        {"108-byte header", withPixels(bmpHeaders(108, 2, 2, 24, 0, 0, 122), 80), unknownFormat},
        {"124-byte header", withPixels(bmpHeaders(124, 2, 2, 24, 0, 0, 138), 96), unknownFormat},
        {"64-byte header", withPixels(bmpHeaders(64, 2, 2, 24, 0, 0, 78), 40), unknownFormat},
        {"shorter than the file header", "BM\x10\0\0\0", unknownFormat},
        {"header cut short", bmpHeaders(40, 2, 2, 24, 0, 0, 54).substr(0, 30), conversionError},
        {"palette cut short", withPixels(bmpHeaders(40, 2, 2, 8, 0, 0, 1078), 500), conversionError},
        {"bit-field masks cut short", masksCutShort.substr(0, 60), conversionError},
        {"pixel offset past the end", withPixels(bmpHeaders(40, 2, 2, 24, 0, 0, 0xFFFFFFF0), 16), conversionError},
        {"pixels one byte short", withPixels(bmpHeaders(40, 2, 2, 24, 0, 0, 54), 15), conversionError},
        {"huge height, few pixels", withPixels(bmpHeaders(40, 4, 1 << 20, 24, 0, 0, 54), 64), conversionError},
        {"7 bits per pixel", withPixels(bmpHeaders(40, 2, 2, 7, 0, 0, 54), 16), conversionError},
        {"JPEG compression", withPixels(bmpHeaders(40, 2, 2, 24, 4, 0, 54), 16), conversionError},
        {"RLE8 with 4 bits per pixel", withPixels(bmpHeaders(40, 2, 2, 4, 1, 1, 58), 16), conversionError},
        {"RLE4 top-down", withPixels(bmpHeaders(40, 2, -2, 4, 2, 1, 58), 16), conversionError},
        {"bit fields with 24 bits", withPixels(bmpHeaders(40, 2, 2, 24, 3, 0, 66), 28), conversionError},
        {"zero width", withPixels(bmpHeaders(40, 0, 2, 24, 0, 0, 54), 16), outOfMemory},
        {"zero height", withPixels(bmpHeaders(40, 2, 0, 24, 0, 0, 54), 16), outOfMemory},
        {"negative width", withPixels(bmpHeaders(40, -2, 2, 24, 0, 0, 54), 16), outOfMemory},
        {"largest width and height", withPixels(bmpHeaders(40, 0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 0, 54), 16), outOfMemory},
        {"lowest height", withPixels(bmpHeaders(40, 2, int32_t(0x80000000), 24, 0, 0, 54), 16), outOfMemory},
        {"core header 65535 square", coreHeaderFile(65535, 65535), outOfMemory},
        // Small files that declare pictures of hundreds of megabytes: refused before any pixel
        // memory is taken.
        {"RLE8 of 1 by 50,000,000", rle8EndOnly(1, 50000000), outOfMemory},
        {"RLE8 16000 square", rle8EndOnly(16000, 16000), outOfMemory},
        {"24 bits just over the memory bound", withPixels(bmpHeaders(40, 4096, 5462, 24, 0, 0, 54), 16), outOfMemory},
    };
}

}  // namespace

// The log is made per case, so the message check sees only that case's messages.
TEST(BitmapDecoder, DamagedAndUnknownFilesShowTheirMessageAndGiveNoImage) {
    testsupport::TempDir dir;
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path() + "/damaged.bmp";
        testsupport::writeFile(path, c.file);
        MessageLog log;
        EXPECT_EQ(decodeBitmapFile(path.c_str()), nullptr);
        EXPECT_EQ(log.messages, std::vector<std::string>{c.message});
    }
}

// Covers an empty file, a missing one, a directory and a path longer than 300 characters; each
// must name its full path in the message.
TEST(BitmapDecoder, AFileThatCannotBeMappedShowsItsPathWhateverItsLength) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() + "/empty.bmp", "");
    const std::string longPath = dir.path() + "/" + std::string(300, 'x') + ".bmp";
    for (const std::string& path : {dir.path() + "/empty.bmp", dir.path() + "/missing.bmp", dir.path(), longPath}) {
        SCOPED_TRACE(path);
        MessageLog log;
        EXPECT_EQ(decodeBitmapFile(path.c_str()), nullptr);
        EXPECT_EQ(log.messages, std::vector<std::string>{"Error: Failed to open DIB file " + path + ".\n"});
    }
}

// Offset 14 holds the DIB header size and offset 28 the bits per pixel, low bytes of little-endian
// fields; at least one shipped bitmap must be 8-bit palette data.
TEST(BitmapDecoder, TheShippedBitmapsAre256SquareWithTheInformationHeaderAndDecodeAsPillowReadsThem) {
    int paletteBitmaps = 0;
    for (const char* name : {"gold-Modified.bmp", "dark_me-Modified.bmp", "me1.bmp", "me2.bmp"}) {
        SCOPED_TRACE(name);
        std::string path = QUILLOMB_BINARY_DIR "/assets/" + std::string(name);
        std::string file = testsupport::readFile(path);
        ASSERT_GE(file.size(), 30u);
        EXPECT_EQ(file[14], 40) << "header size";
        paletteBitmaps += file[28] == 8;
        Decoded ours = decodeWithOurs(path);
        EXPECT_EQ(ours.width, 256);
        EXPECT_EQ(ours.height, 256);
        EXPECT_EQ(ours.rgb, decodeWithReference(path, Reference::Pillow).rgb);
    }
    EXPECT_GE(paletteBitmaps, 1);
}
