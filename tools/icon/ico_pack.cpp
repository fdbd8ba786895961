// Packs PNG pictures into one Windows icon file, each picture a size of the icon, as the
// Windows program's icon group is made from: ico_pack OUTPUT.ico PICTURE.png...
// Icon files have held PNG pictures as they are since Windows Vista.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t iconDirSize = 6, iconEntrySize = 16;
constexpr size_t pngWidthOffset = 16;  // in the IHDR chunk, right after the 8-byte signature
constexpr size_t pngMinimumSize = 24;
constexpr uint16_t iconType = 1;

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

bool readFile(const char* path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico PICTURE.png...\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 2; i < argc; ++i) {
        std::vector<uint8_t> bytes;
        if (!readFile(argv[i], bytes) || bytes.size() < pngMinimumSize) {
            std::fprintf(stderr, "ico_pack: cannot read the picture %s\n", argv[i]);
            return 1;
        }
        pictures.push_back(std::move(bytes));
    }
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, iconType);
    put16(out, uint32_t(pictures.size()));
    uint32_t offset = uint32_t(iconDirSize + iconEntrySize * pictures.size());
    for (const std::vector<uint8_t>& picture : pictures) {
        uint32_t width = bigEndian32(picture, pngWidthOffset), height = bigEndian32(picture, pngWidthOffset + 4);
        out.push_back(uint8_t(width >= 256 ? 0 : width));  // 0 stands for 256
        out.push_back(uint8_t(height >= 256 ? 0 : height));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, uint32_t(picture.size()));
        put32(out, offset);
        offset += uint32_t(picture.size());
    }
    for (const std::vector<uint8_t>& picture : pictures) out.insert(out.end(), picture.begin(), picture.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) {
        std::fprintf(stderr, "ico_pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
