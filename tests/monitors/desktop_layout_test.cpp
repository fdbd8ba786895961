/*
 * Checks that platform::desktopLayout reports the screen size and the current RandR monitors on a
 * private X server, and rereads them after each xrandr change. monitorsNow sorts the rectangles so
 * that comparisons ignore the order they are reported in. The xrandr helper fails the test if the
 * program exits nonzero.
 */
#include "platform/monitors.h"

#include "tests/support/process.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

using Rect = std::tuple<int, int, int, int>;

std::vector<Rect> monitorsNow() {
    std::vector<Rect> list;
    for (const platform::DesktopRect& r : platform::desktopLayout().monitors) list.emplace_back(r.x, r.y, r.width, r.height);
    // Tuples sort by x and then y, so {0,0,1024,768} comes before {1024,0,1024,768}.
    std::sort(list.begin(), list.end());
    return list;
}

void xrandr(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xrandr"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(testsupport::runProgram(argv), 0);
}

// The process's one X connection goes to a server of its own, whose monitors change under it.
TEST(DesktopLayout, TheMonitorsAsRandrHasThemNow) {
    testsupport::PrivateXServer server({"-screen", "0", "2048x768x24"});
    // This is set before the first desktopLayout call, so the connection reaches this server.
    setenv("DISPLAY", server.display().c_str(), 1);

    const platform::DesktopLayout layout = platform::desktopLayout();
    EXPECT_EQ(layout.width, 2048);
    EXPECT_EQ(layout.height, 768);
    EXPECT_EQ(monitorsNow(), (std::vector<Rect>{{0, 0, 2048, 768}})) << "the output's own monitor";

    xrandr({"--setmonitor", "left", "1024/270x768/203+0+0", "screen"});
    xrandr({"--setmonitor", "right", "1024/270x768/203+1024+0", "none"});
    EXPECT_EQ(monitorsNow(), (std::vector<Rect>{{0, 0, 1024, 768}, {1024, 0, 1024, 768}}));

    // With "left" gone, the output's own 2048-wide monitor reappears and overlaps "right".
    xrandr({"--delmonitor", "left"});
    EXPECT_EQ(monitorsNow(), (std::vector<Rect>{{0, 0, 2048, 768}, {1024, 0, 1024, 768}}))
        << "the output's monitor is back beside the one without an output";
}

}  // namespace
