/*
 * Finds the refresh rate of the monitor under a window's middle: it translates that point to root
 * coordinates, then scans RandR's current CRTCs for the first one with a mode whose area contains
 * the point. The rate is computed from the mode's timings. An X error trap spans all the queries,
 * and any error it catches turns the result into 0.
 */
#include "platform/refresh_rate.h"

#include "platform/x_display.h"
#include "platform/x_window.h"

#include <X11/extensions/Xrandr.h>

namespace platform {
namespace {

struct Point {
    int x = 0, y = 0;
};

// The middle of the window in root coordinates; the middle of the screen for no window.
Point middleOf(Display* display, WindowHandle window) {
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    const ::Window xWindow = (window && x11::isLive(window)) ? window->xWindow : root;
    if (!XGetWindowAttributes(display, xWindow, &attributes)) return {};
    Point middle;
    ::Window child = 0;
    XTranslateCoordinates(display, xWindow, root, attributes.width / 2, attributes.height / 2, &middle.x, &middle.y, &child);
    return middle;
}

double modeRateHz(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    // For example, a 148500000 Hz dot clock over 2200 × 1125 gives 60 Hz; timings of zero give 0
    // instead of a division by zero.
    const double dots = double(mode.hTotal) * lines;
    return dots > 0 ? double(mode.dotClock) / dots : 0;
}

double rateOfMode(XRRScreenResources* resources, RRMode id) {
    for (int index = 0; index < resources->nmode; ++index) {
        if (resources->modes[index].id == id) return modeRateHz(resources->modes[index]);
    }
    return 0;
}

bool contains(const XRRCrtcInfo& crtc, const Point& point) {
    // Right and bottom edges are excluded, so a point on the border of two side-by-side CRTCs
    // belongs to the right or lower one.
    return point.x >= crtc.x && point.y >= crtc.y && point.x < crtc.x + int(crtc.width) && point.y < crtc.y + int(crtc.height);
}

}  // namespace

double refreshRateHz(WindowHandle window) {
    Display* display = x11::display();
    int eventBase = 0, errorBase = 0;
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
    x11::ErrorTrap trap;  // a preview parent may go at any time
    const Point middle = middleOf(display, window);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    double rate = 0;
    // The scan stops at the first CRTC giving a nonzero rate; a matching mode with no timings
    // yields 0 and lets it go on.
    for (int index = 0; resources && index < resources->ncrtc && rate == 0; ++index) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[index]);
        if (crtc && crtc->mode && contains(*crtc, middle)) rate = rateOfMode(resources, crtc->mode);
        if (crtc) XRRFreeCrtcInfo(crtc);
    }
    if (resources) XRRFreeScreenResources(resources);
    return trap.failed() ? 0 : rate;
}

}  // namespace platform
