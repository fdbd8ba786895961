/*
 * Answers display questions through the one shared X connection: whether it opens, what DISPLAY
 * names, and the root window's size.
 */
#include "platform/screen.h"

#include "platform/x_display.h"

#include <cstdlib>

namespace platform {

bool connectToDisplay() { return x11::display() != nullptr; }

std::string displayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

ScreenSize desktopSize() {
    Display* display = x11::display();
    return display ? x11::rootWindowSize(display) : ScreenSize{};
}

}  // namespace platform
