#pragma once

#include <string>

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Opens the program's one connection to the display for the rest of the run (every other
// service uses it); false when no display can be reached.
bool connectToDisplay();

// The display the program connects to, as the environment names it ("" when it names none).
std::string displayName();

// The size of the default X screen (the desktop); 0 × 0 when no display can be opened.
ScreenSize desktopSize();

}  // namespace platform
