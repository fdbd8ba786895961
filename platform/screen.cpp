#include "platform/screen.h"

#include <X11/Xlib.h>

namespace platform {

ScreenSize desktopSize() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    int screen = DefaultScreen(display);
    ScreenSize size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return size;
}

}  // namespace platform
