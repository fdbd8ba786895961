// Reads and converts arbitrary bytes as a bitmap file; nothing outside the input may be read.
#include "platform/dib.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::DibFile dib;
    if (platform::readDibFile(data, size, dib) != platform::DibInfoResult::Ok) {
        return 0;
    }
    // Larger pictures take the same paths, only slower; the size refusal itself is tested.
    constexpr int64_t maxPixels = int64_t(1) << 22;
    int64_t width = dib.info.header.width;
    int64_t rows = std::llabs(dib.info.header.height);
    if (width > 0 && width * rows > maxPixels) {
        return 0;
    }
    platform::Dib24Section section;
    if (platform::createDib24Section(dib.info.header.width, dib.info.header.height, section)) {
        platform::convertDibToSection(dib.info, dib.pixels, dib.pixelsSize, section);
    }
    return 0;
}
