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

// Maps the bitmap file at `path` and decodes it into an RGB image; a failure is shown in a
// message box (caption "Error") and gives none.
RGBImagePtr decodeBitmapFile(const char* path);
