/*
 * Turns monitor rectangles in desktop coordinates into GL viewports. Monitors are first clipped
 * and de-duplicated into a list of shown rectangles. That list is then filtered against itself
 * before the y axis is flipped.
 */
#include "saver/runtime/monitor_views.h"

#include <algorithm>

namespace {

using platform::DesktopRect;

// Clips to the area's top-left origin: x = -100, width 300, area width 1920 gives x 0, width 200;
// x = 2000, width 100 gives width max(-80, 0) = 0.
DesktopRect clipped(const DesktopRect& rect, int areaWidth, int areaHeight) {
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, areaWidth), bottom = std::min(rect.y + rect.height, areaHeight);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

bool same(const DesktopRect& a, const DesktopRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Strict containment: an identical rectangle never counts, so a monitor never holds itself.
bool holds(const DesktopRect& outer, const DesktopRect& inner) {
    return !same(outer, inner) && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

std::vector<Viewport> monitorViews(const std::vector<DesktopRect>& monitors, int areaWidth, int areaHeight) {
    std::vector<DesktopRect> shown;
    for (const DesktopRect& monitor : monitors) {
        const DesktopRect rect = clipped(monitor, areaWidth, areaHeight);
        // Compared after clipping, so two monitors that differ only outside the area count as
        // repeats.
        const bool repeated = std::any_of(shown.begin(), shown.end(), [&](const DesktopRect& s) { return same(s, rect); });
        if (rect.width > 0 && rect.height > 0 && !repeated) shown.push_back(rect);
    }
    std::vector<Viewport> views;
    for (const DesktopRect& rect : shown) {
        // The rectangle is dropped when it holds any other shown one whole; the smaller parts each
        // keep their own view.
        const bool split = std::any_of(shown.begin(), shown.end(), [&](const DesktopRect& s) { return holds(rect, s); });
        // GL counts rows from the bottom of the area, the desktop from its top.
        if (!split) views.push_back({rect.x, areaHeight - rect.y - rect.height, rect.width, rect.height});
    }
    return views;
}
