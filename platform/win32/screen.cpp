#include "platform/screen.h"

#include <windows.h>

namespace platform {

// Every program has the desktop of its session; there is nothing to connect to.
bool connectToDisplay() { return true; }

std::string displayName() { return ""; }

// The desktop window's right and bottom edges.
ScreenSize desktopSize() {
    RECT rect{};
    GetWindowRect(GetDesktopWindow(), &rect);
    return {rect.right, rect.bottom};
}

}  // namespace platform
