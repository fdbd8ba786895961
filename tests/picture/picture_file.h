#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An 8-bit RGBA picture read from a PNG file; empty when the file cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // Rec. 709 luma of pixel i, 0 to 255.
    double luma(size_t i) const {
        return 0.2126 * rgba[4 * i] + 0.7152 * rgba[4 * i + 1] + 0.0722 * rgba[4 * i + 2];
    }
};

Picture readPng(const std::string& path);

// Runs quillomb-picture with these options (besides --data and --out) into `path`; its exit code.
int takePicture(const std::vector<std::string>& options, const std::string& path);

}  // namespace testsupport
