#pragma once

#include <vector>

namespace platform {

// A rectangle in desktop pixels, from the desktop's top-left corner (where a window over the
// whole desktop starts), y downwards.
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The desktop as it is now: its size, and the rectangle of each monitor that shows part of it,
// in the order the system gives them. Monitors may overlap (mirrors) or hold one another (one
// screen split into several); when the system names none, the whole desktop is the one monitor.
// With no display: size 0 × 0 and no monitors.
struct DesktopLayout {
    int width = 0, height = 0;
    std::vector<DesktopRect> monitors;
};

// X: RandR 1.5 monitors, else the CRTCs of the lit outputs, else the Xinerama screens, else the
// whole screen. Windows: EnumDisplayMonitors over the virtual screen.
DesktopLayout desktopLayout();

}  // namespace platform
