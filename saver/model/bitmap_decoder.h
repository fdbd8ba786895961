#pragma once

#include <cstdint>
#include <memory>

// A decoded bitmap: each row exactly width × 3 bytes of red, green, blue, the next row following
// at once, the bottom row first. The record and its pixels come from malloc and go back with free.
struct RGBImage {
    int32_t width;
    int32_t height;
    uint8_t* pixels;
};

// Frees the pixels, then the record.
struct RGBImageRelease {
    void operator()(RGBImage* image) const;
};
using RGBImagePtr = std::unique_ptr<RGBImage, RGBImageRelease>;

// Whether a picture of `width` × `height` pixels may be decoded for its use; asked before any
// pixel memory is taken.
using ImageSizeCheck = bool (*)(int64_t width, int64_t height);

// Maps the bitmap file at `path` and decodes it into an RGB image; a failure is shown in a
// message box (caption "Error") and gives none. A size that `fits` refuses fails as a picture
// that cannot be converted; one beyond the decoder's memory bound as memory that cannot be had.
RGBImagePtr decodeBitmapFile(const char* path, ImageSizeCheck fits = nullptr);
