/*
 * Builds the desktop's current size and monitor rectangles from the X server by trying sources in
 * turn: RandR 1.5 monitor objects, then lit CRTCs from RandR 1.2 screen resources, then Xinerama
 * screens, and last one rectangle covering the root window. A source returns an empty list when
 * its extension is missing, too old or reports nothing, and that empty list is what moves
 * desktopLayout on to the next source. Each helper frees the array X allocated for it before
 * returning.
 */
#include "platform/monitors.h"

#include "platform/x_display.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace platform {
namespace {

// Any major version above 1 passes whatever its minor, so a server reporting 2.0 satisfies a
// request for 1.5.
bool randrAtLeast(Display* display, int wantedMinor) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= wantedMinor));
}

std::vector<DesktopRect> randrMonitors(Display* display, Window root) {
    std::vector<DesktopRect> found;
    if (!randrAtLeast(display, 5)) return found;
    int count = 0;
    // True asks for active monitors only; if the call fails, count stays 0 and the loop is
    // skipped.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    for (int index = 0; index < count; ++index) {
        const XRRMonitorInfo& m = monitors[index];
        found.push_back({m.x, m.y, m.width, m.height});
    }
    if (monitors) XRRFreeMonitors(monitors);
    return found;
}

// A CRTC with a mode shows a lit output; its size turns with its rotation.
std::vector<DesktopRect> randrCrtcs(Display* display, Window root) {
    std::vector<DesktopRect> found;
    if (!randrAtLeast(display, 2)) return found;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    for (int index = 0; resources && index < resources->ncrtc; ++index) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[index]);
        if (crtc && crtc->mode && crtc->noutput > 0) {
            found.push_back({crtc->x, crtc->y, int(crtc->width), int(crtc->height)});
        }
        if (crtc) XRRFreeCrtcInfo(crtc);
    }
    if (resources) XRRFreeScreenResources(resources);
    return found;
}

std::vector<DesktopRect> xineramaScreens(Display* display) {
    std::vector<DesktopRect> found;
    int eventBase = 0, errorBase = 0, count = 0;
    if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) return found;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    for (int index = 0; index < count; ++index) {
        found.push_back({screens[index].x_org, screens[index].y_org, screens[index].width, screens[index].height});
    }
    if (screens) XFree(screens);
    return found;
}

}  // namespace

DesktopLayout desktopLayout() {
    DesktopLayout layout;
    Display* display = x11::display();
    if (!display) return layout;
    const Window root = DefaultRootWindow(display);
    // The root window follows every change of the screen size; Xlib's cached figures do not.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    layout.width = attributes.width;
    layout.height = attributes.height;
    layout.monitors = randrMonitors(display, root);
    if (layout.monitors.empty()) layout.monitors = randrCrtcs(display, root);
    if (layout.monitors.empty()) layout.monitors = xineramaScreens(display);
    // This fallback keeps the list non-empty whenever a display is open: a 1920 × 1080 root with
    // none of the extensions yields the single rectangle {0, 0, 1920, 1080}.
    if (layout.monitors.empty()) layout.monitors.push_back({0, 0, layout.width, layout.height});
    return layout;
}

}  // namespace platform
