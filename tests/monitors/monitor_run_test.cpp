// The real Quillomb.scr /s on an Xvfb split into monitors with `xrandr --setmonitor`: a whole
// watch on each monitor, at the same moment, never stretched.
#include "tests/support/process.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr int litThreshold = 30;  // sum of R, G and B above which a pixel shows the watch

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    double centreX() const { return x + width / 2.0; }
    double centreY() const { return y + height / 2.0; }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

// A monitor as `xrandr --setmonitor` takes it, and the output it shows ("none" for a part of
// the screen without one of its own).
struct Monitor {
    Rect rect;
    std::string output;
};

struct Screenshot {
    int width = 0, height = 0;
    std::string rgb;
    bool lit(int x, int y) const {
        const size_t at = (size_t(y) * width + x) * 3;
        return (unsigned char)rgb[at] + (unsigned char)rgb[at + 1] + (unsigned char)rgb[at + 2] > litThreshold;
    }
};

// The smallest rectangle holding every lit pixel inside `area`; width 0 when none is lit.
Rect litBox(const Screenshot& shot, const Rect& area) {
    int left = area.x + area.width, top = area.y + area.height, right = area.x - 1, bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (!shot.lit(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < left ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.width > 0 && inner.x > outer.x && inner.y > outer.y &&
           inner.x + inner.width < outer.x + outer.width && inner.y + inner.height < outer.y + outer.height;
}

// The packed RGB picture of width × height that `convert … rgb:FILE` wrote; black when it did not.
Screenshot readRgb(const std::string& raw, int width, int height) {
    Screenshot shot{width, height, testsupport::readFile(raw)};
    if (shot.rgb.size() != size_t(width) * height * 3) shot.rgb.assign(size_t(width) * height * 3, '\0');
    return shot;
}

// Width over height of the watch's lit box as the picture tool draws it alone, in one view of
// `size`: the shape that a watch on any monitor must keep.
double shapeDrawnAlone(const Rect& size, const std::vector<std::string>& pictureOptions) {
    testsupport::TempDir scratch;
    const std::string png = scratch.path() + "/alone.png";
    std::vector<std::string> argv{QUILLOMB_PICTURE_PATH, "--data", QUILLOMB_BINARY_DIR "/assets/", "--size",
                                  std::to_string(size.width) + "x" + std::to_string(size.height), "--out", png};
    argv.insert(argv.end(), pictureOptions.begin(), pictureOptions.end());
    EXPECT_EQ(testsupport::runProgram(argv), 0);
    const std::string raw = scratch.path() + "/alone.rgb";
    testsupport::runProgram({"convert", png, "-depth", "8", "rgb:" + raw});
    const Rect watch = litBox(readRgb(raw, size.width, size.height), {0, 0, size.width, size.height});
    return watch.height > 0 ? double(watch.width) / watch.height : 0;
}

// A screensaver run on an Xvfb of its own, split into `monitors`.
class MonitorRun {
public:
    MonitorRun(int width, int height, const std::vector<Monitor>& monitors,
               const std::vector<std::pair<std::string, std::string>>& settings)
        : server_({"-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24"}),
          width_(width), height_(height) {
        environment_.set = {{"DISPLAY", server_.display()}, {"XDG_CONFIG_HOME", config_.path()}};
        int index = 0;
        for (const Monitor& m : monitors) {
            const Rect& r = m.rect;
            const std::string geometry = std::to_string(r.width) + "/300x" + std::to_string(r.height) + "/200+" +
                                         std::to_string(r.x) + "+" + std::to_string(r.y);
            EXPECT_EQ(testsupport::runProgram({"xrandr", "--setmonitor", "m" + std::to_string(index++), geometry, m.output},
                                              environment_),
                      0);
        }
        std::string store = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n"
                            "\"pathToData\"=\"" QUILLOMB_BINARY_DIR "/assets/\"\n"
                            "\"isAudioEnabled\"=\"0\"\n\"resolution\"=\"0\"\n";
        for (const auto& [name, value] : settings) store += "\"" + name + "\"=\"" + value + "\"\n";
        testsupport::runProgram({"mkdir", "-p", config_.path() + "/quillomb"});
        testsupport::writeFile(config_.path() + "/quillomb/user.reg", store);
        saver_ = std::make_unique<testsupport::Child>(std::vector<std::string>{QUILLOMB_SCR_PATH, "/s"}, environment_);
    }

    // The screen once every monitor shows something, kept as a PNG in the build tree to look at.
    Screenshot screenOnceDrawn(const std::vector<Rect>& monitors, const std::string& name) {
        Screenshot shot;
        const bool drawn = testsupport::waitUntil(
            [&] {
                shot = capture();
                return std::all_of(monitors.begin(), monitors.end(), [&](const Rect& m) { return litBox(shot, m).width > 0; });
            },
            60s, 200ms);
        EXPECT_TRUE(drawn) << "no watch on every monitor; " << saver_->standardError();
        testsupport::runProgram({"sh", "-c", "xwd -root -silent | convert xwd:- " QUILLOMB_BINARY_DIR "/tests/" + name + ".png"},
                                environment_);
        return shot;
    }

    // A key ends the run as always.
    void end() {
        EXPECT_EQ(testsupport::runProgram({"xdotool", "key", "space"}, environment_), 0);
        EXPECT_EQ(saver_->wait(10s), 0) << saver_->standardError();
    }

private:
    Screenshot capture() {
        const std::string raw = config_.path() + "/screen.rgb";
        testsupport::runProgram({"sh", "-c", "xwd -root -silent | convert xwd:- -depth 8 rgb:" + raw}, environment_);
        return readRgb(raw, width_, height_);
    }

    testsupport::PrivateXServer server_;
    int width_, height_;
    testsupport::TempDir config_;
    testsupport::ChildEnvironment environment_;
    std::unique_ptr<testsupport::Child> saver_;
};

// Two monitors of 1024 × 768 side by side, the watch moving: each half holds a whole watch near
// its middle, and the halves are the same picture, so both show the same frame.
TEST(MonitorRun, TwoMonitorsShowTheSameWatchWholeOnEach) {
    const Rect left{0, 0, 1024, 768}, right{1024, 0, 1024, 768};
    MonitorRun run(2048, 768, {{left, "screen"}, {right, "none"}}, {{"RotationType", "3"}, {"Speed", "5"}});
    const Screenshot shot = run.screenOnceDrawn({left, right}, "monitors_two");
    run.end();

    // The watch drifts and rocks about the middle by up to a tenth of the monitor.
    for (const Rect& monitor : {left, right}) {
        SCOPED_TRACE(::testing::Message() << "monitor " << monitor);
        const Rect watch = litBox(shot, monitor);
        EXPECT_TRUE(inside(watch, monitor)) << "watch at " << watch;
        EXPECT_LT(std::abs(watch.centreX() - monitor.centreX()), 0.1 * monitor.width) << "watch at " << watch;
        EXPECT_LT(std::abs(watch.centreY() - monitor.centreY()), 0.1 * monitor.height) << "watch at " << watch;
    }
    int differing = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) differing += shot.lit(x, y) != shot.lit(x + 1024, y);
    }
    EXPECT_LT(differing, 1024 * 768 / 1000) << "the two watches show different moments";
}

// A tall monitor beside two smaller ones, tops in line, the watch at rest: each watch inside its
// monitor and nothing drawn where no monitor is; the watch's outline has the proportions it has
// when drawn alone on a screen of the tall monitor's size, on every monitor, and its size follows
// the monitor's height (a 45-degree view upright).
TEST(MonitorRun, MonitorsOfDifferentSizesShowTheWatchUnstretched) {
    const Rect tall{0, 0, 1280, 1024}, middle{1280, 0, 1024, 768}, last{2304, 0, 1024, 768};
    MonitorRun run(3328, 1024, {{tall, "screen"}, {middle, "none"}, {last, "none"}},
                   {{"WatchType", "1"}, {"RotationType", "4"}, {"Speed", "0"}});
    const Screenshot shot = run.screenOnceDrawn({tall, middle, last}, "monitors_three");
    run.end();

    const Rect reference = litBox(shot, tall);
    ASSERT_TRUE(inside(reference, tall)) << "watch at " << reference;
    const double referenceShape = shapeDrawnAlone(tall, {"--model", "1", "--motion", "4", "--speed", "0"});
    EXPECT_NEAR(double(reference.width) / reference.height, referenceShape, 0.02 * referenceShape)
        << "watch " << reference << " on the tall monitor";
    for (const Rect& monitor : {middle, last}) {
        SCOPED_TRACE(::testing::Message() << "monitor " << monitor);
        const Rect watch = litBox(shot, monitor);
        EXPECT_TRUE(inside(watch, monitor)) << "watch at " << watch;
        EXPECT_NEAR(double(watch.width) / watch.height, referenceShape, 0.02 * referenceShape)
            << "watch " << watch << " against " << reference;
        EXPECT_NEAR(double(watch.height) / reference.height, 768.0 / 1024, 0.02)
            << "watch " << watch << " against " << reference;
    }
    EXPECT_EQ(litBox(shot, {1280, 768, 2048, 256}).width, 0) << "drawn below the small monitors";
}

}  // namespace
