#pragma once

#include <cstdint>

// Width, height and colour bits of the display mode that a run asks for.
struct DisplayMode {
    int width;
    int height;
    int colourBits;
};

// The display-mode table, indexed by the `resolution` setting; 0 is the desktop's own size.
DisplayMode displayModeFor(int32_t resolution);
