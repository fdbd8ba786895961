// Reads and converts arbitrary bytes as a bitmap file; nothing outside the input may be read,
// and no header, whatever size it declares, may make the section larger than the bound.
#include "platform/dib.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::DibFile dib;
    if (platform::readDibFile(data, size, dib) != platform::DibInfoResult::Ok) {
        return 0;
    }
    platform::Dib24Section section;
    if (!platform::createDib24Section(dib.info.header.width, dib.info.header.height, section)) {
        return 0;
    }
    if (section.stride * static_cast<uint64_t>(section.height) > platform::maxDib24SectionBytes) {
        std::abort();
    }
    // Larger pictures take the same paths, only slower.
    constexpr uint64_t maxConvertedPixels = uint64_t(1) << 22;
    if (static_cast<uint64_t>(section.width) * static_cast<uint64_t>(section.height) <= maxConvertedPixels) {
        platform::convertDibToSection(dib.info, dib.pixels, dib.pixelsSize, section);
    }
    return 0;
}
