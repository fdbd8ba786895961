/*
 * Checks monitorViews, which maps monitor rectangles in desktop coordinates into viewports inside
 * an area of the given width and height, with y measured up from the area's bottom edge. The table
 * covers side-by-side, stacked, mirrored, split, clipped and empty layouts, and each case is
 * compared view by view in order.
 */
#include "saver/runtime/monitor_views.h"

#include <gtest/gtest.h>

#include <ostream>

// Found by the test framework beside the type, for its messages.
static std::ostream& operator<<(std::ostream& out, const Viewport& v) {
    // Prints a viewport as WIDTHxHEIGHT+X+Y so that failed comparisons are readable.
    return out << v.width << "x" << v.height << "+" << v.x << "+" << v.y;
}

namespace {

using platform::DesktopRect;

TEST(MonitorViews, OneViewPerMonitorCountedFromTheBottomOfTheArea) {
    struct Case {
        const char* what;
        std::vector<DesktopRect> monitors;
        int width, height;
        std::vector<Viewport> views;
    };
    // Worked case: in the 800x1200 area the upper monitor {0, 0, 800, 600} becomes y = 1200 - 0 -
    // 600 = 600. In the clipped case {-100, -50, 600, 400} is cut to x 0..500 and y 0..350, giving
    // 500x350 at y = 500 - 350 = 150.
    const Case cases[] = {
        {"one monitor over the whole area", {{0, 0, 1280, 1024}}, 1280, 1024, {{0, 0, 1280, 1024}}},
        {"two side by side", {{1024, 0, 1024, 768}, {0, 0, 1024, 768}}, 2048, 768,
         {{1024, 0, 1024, 768}, {0, 0, 1024, 768}}},
        {"a tall one beside two short ones, tops in line", {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}, {2304, 0, 1024, 768}},
         3328, 1024, {{0, 0, 1280, 1024}, {1280, 256, 1024, 768}, {2304, 256, 1024, 768}}},
        {"one above the other", {{0, 0, 800, 600}, {0, 600, 800, 600}}, 800, 1200, {{0, 600, 800, 600}, {0, 0, 800, 600}}},
        {"one monitor on part of the area", {{0, 0, 1024, 768}}, 2048, 768, {{0, 0, 1024, 768}}},
        {"a mirror shows one watch", {{0, 0, 1024, 768}, {0, 0, 1024, 768}}, 1024, 768, {{0, 0, 1024, 768}}},
        {"a screen split in two leaves the whole out",
         {{0, 0, 1024, 768}, {1024, 0, 1024, 768}, {0, 0, 2048, 768}}, 2048, 768,
         {{0, 0, 1024, 768}, {1024, 0, 1024, 768}}},
        {"clipped to the area", {{-100, -50, 600, 400}, {500, 0, 800, 600}}, 1000, 500,
         {{0, 150, 500, 350}, {500, 0, 500, 500}}},
        {"nothing inside the area", {{2048, 0, 1024, 768}, {0, 0, 0, 768}}, 2048, 768, {}},
        {"no monitors", {}, 1024, 768, {}},
        {"an area of height 0", {{0, 0, 1024, 768}}, 1024, 0, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in every message from this pass of the loop.
        SCOPED_TRACE(c.what);
        const std::vector<Viewport> views = monitorViews(c.monitors, c.width, c.height);
        // Stops the case when the counts differ, so the loop below never indexes past the end of
        // either vector.
        ASSERT_EQ(views.size(), c.views.size());
        for (size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i], c.views[i]) << "view " << i;
    }
}

}  // namespace
