/*
 * Reads PNG files into RGBA pictures with libpng's simplified API, and runs the picture tool as a
 * child process that writes such a file.
 */
#include "tests/picture/picture_file.h"

#include "tests/support/process.h"

#include <png.h>

namespace testsupport {

Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    // On any read failure the empty Picture is returned, which empty() reports.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Asks libpng to convert every source format to 8-bit RGBA, so rgba holds four bytes per
    // pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng work out the stride itself, so rows lie tightly packed.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba = std::move(pixels);
    return picture;
}

int takePicture(const std::vector<std::string>& options, const std::string& path) {
    // The tool path comes first as argv[0], and the data folder is passed with a trailing slash.
    // The caller's options follow, and the run is stopped after 120 seconds.
    std::vector<std::string> argv{QUILLOMB_PICTURE_PATH, "--data", QUILLOMB_BINARY_DIR "/assets/", "--out", path};
    argv.insert(argv.end(), options.begin(), options.end());
    return runProgram(argv, {}, std::chrono::seconds(120));
}

}  // namespace testsupport
