#include "platform/screen.h"

#include <windows.h>

namespace platform {

// The desktop window's right and bottom edges.
ScreenSize desktopSize() {
    RECT rect{};
    GetWindowRect(GetDesktopWindow(), &rect);
    return {rect.right, rect.bottom};
}

}  // namespace platform
