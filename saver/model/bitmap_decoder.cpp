/*
 * Decodes a bitmap file into a malloc-owned RGB image. The file is mapped, its DIB headers are
 * read and its size is offered to the caller's check. The pixels are then converted into a 24-bit
 * section and copied out row by row with red and blue swapped. Each failure shows one error box
 * and gives null.
 */
#include "saver/model/bitmap_decoder.h"

#include "platform/dib.h"
#include "platform/file_mapping.h"
#include "platform/message_box.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char errorCaption[] = "Error";
constexpr char unknownFormatText[] = "Unknown DIB file format.";
constexpr char conversionErrorText[] = "Image file conversion error.";
constexpr char outOfMemoryText[] = "Out of memory.";

void reportFailure(const std::string& text) {
    platform::showMessageBox(text, errorCaption, platform::MessageIcon::Error);
}

std::string openFailedText(const char* path) { return "Failed to open DIB file " + std::string(path) + ".\n"; }

// Copies the section's rows in memory order, blue-green-red into red-green-blue, leaving out the
// filler bytes at the end of each row; none when memory cannot be had.
RGBImagePtr copyToRGBImage(const platform::Dib24Section& section) {
    // Only width × 3 bytes per row are kept; each row is fetched through row(y), so the section's
    // row padding is skipped.
    size_t rowBytes = static_cast<size_t>(section.width) * 3;
    auto* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * static_cast<size_t>(section.height)));
    if (!pixels) {
        return nullptr;
    }
    for (int32_t y = 0; y < section.height; ++y) {
        const uint8_t* in = section.row(y);
        uint8_t* out = pixels + rowBytes * static_cast<size_t>(y);
        for (size_t i = 0; i < rowBytes; i += 3) {
            out[i] = in[i + 2];
            out[i + 1] = in[i + 1];
            out[i + 2] = in[i];
        }
    }
    auto* image = static_cast<RGBImage*>(std::malloc(sizeof(RGBImage)));
    if (!image) {
        // The pixels are freed here because no record exists yet to hand them to RGBImageRelease.
        std::free(pixels);
        return nullptr;
    }
    *image = RGBImage{section.width, section.height, pixels};
    return RGBImagePtr(image);
}

}  // namespace

void RGBImageRelease::operator()(RGBImage* image) const {
    std::free(image->pixels);
    std::free(image);
}

RGBImagePtr decodeBitmapFile(const char* path, ImageSizeCheck fits) {
    platform::FileMapping file(path);
    if (!file.isOpen()) {
        reportFailure(openFailedText(path));
        return nullptr;
    }
    platform::DibFile dib;
    switch (platform::readDibFile(file.data(), file.size(), dib)) {
    case platform::DibInfoResult::UnknownFormat:
        reportFailure(unknownFormatText);
        return nullptr;
    case platform::DibInfoResult::Damaged:
        reportFailure(conversionErrorText);
        return nullptr;
    case platform::DibInfoResult::Ok:
        break;
    }
    // The sign of a DIB height gives the row order, and the check wants a count of rows, so a
    // height of -480 is asked as 480 rows.
    const int64_t rows = std::llabs(int64_t(dib.info.header.height));
    // The check runs before createDib24Section, so a refused size takes no pixel memory.
    if (fits && !fits(dib.info.header.width, rows)) {
        reportFailure(conversionErrorText);
        return nullptr;
    }
    platform::Dib24Section section;
    if (!platform::createDib24Section(dib.info.header.width, dib.info.header.height, section)) {
        reportFailure(outOfMemoryText);
        return nullptr;
    }
    if (!platform::convertDibToSection(dib.info, dib.pixels, dib.pixelsSize, section)) {
        reportFailure(conversionErrorText);
        return nullptr;
    }
    RGBImagePtr image = copyToRGBImage(section);
    // Only memory can fail in the copy, so the message is out of memory.
    if (!image) {
        reportFailure(outOfMemoryText);
    }
    return image;
}
