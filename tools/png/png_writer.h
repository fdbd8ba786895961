#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One 8-bit RGBA picture, rows top first, 4 bytes a pixel.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Writes a PNG file, zlib-compressed.
bool writePng(const std::string& path, const RgbaPicture& picture);

// Writes an animated PNG that loops for ever, each frame shown for 1/framesPerSecond s; every
// frame has the first one's size. Readers without animation show the first frame.
bool writeAnimatedPng(const std::string& path, const std::vector<RgbaPicture>& frames, int framesPerSecond);
