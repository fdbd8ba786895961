#pragma once

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The size of the default X screen (the desktop); 0 × 0 when no display can be opened.
ScreenSize desktopSize();

}  // namespace platform
