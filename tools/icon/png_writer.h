#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGBA picture (rows top first, 4 bytes a pixel) as a PNG file. The image data is
// kept in stored (uncompressed) deflate blocks, which every PNG reader takes; icons are small.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
