#include "platform/monitors.h"

#include <windows.h>

namespace platform {
namespace {

struct Enumeration {
    POINT origin;  // the virtual screen's top-left corner, where a desktop-wide window starts
    DesktopLayout* layout;
};

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    auto* enumeration = reinterpret_cast<Enumeration*>(data);
    enumeration->layout->monitors.push_back({rect->left - enumeration->origin.x, rect->top - enumeration->origin.y,
                                             rect->right - rect->left, rect->bottom - rect->top});
    return TRUE;
}

}  // namespace

// The virtual screen: the box around every monitor, in the system's order of them.
DesktopLayout desktopLayout() {
    DesktopLayout layout;
    layout.width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    layout.height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    Enumeration enumeration{{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)}, &layout};
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&enumeration));
    if (layout.monitors.empty() && layout.width > 0) layout.monitors.push_back({0, 0, layout.width, layout.height});
    return layout;
}

}  // namespace platform
