#include "tests/scene/traced_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using scenetest::Frame;
using scenetest::GlCall;
using scenetest::TracedRun;

struct Rotation {
    double angle, x, y, z;
};

std::ostream& operator<<(std::ostream& out, const Rotation& r) {
    return out << r.angle << " about (" << r.x << ", " << r.y << ", " << r.z << ")";
}

std::vector<const GlCall*> callsNamed(const Frame& frame, const std::string& name) {
    std::vector<const GlCall*> found;
    for (const GlCall& call : frame) {
        if (call.name == name) found.push_back(&call);
    }
    return found;
}

std::vector<Rotation> rotations(const Frame& frame) {
    std::vector<Rotation> found;
    for (const GlCall* call : callsNamed(frame, "glRotatef")) {
        found.push_back({call->number(0), call->number(1), call->number(2), call->number(3)});
    }
    return found;
}

void expectRotations(const std::vector<Rotation>& actual, const std::vector<Rotation>& expected,
                     const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Rotation& a = actual[i];
        const Rotation& e = expected[i];
        bool same = std::fabs(a.angle - e.angle) < 2e-3 && std::fabs(a.x - e.x) < 1e-6 &&
                    std::fabs(a.y - e.y) < 1e-6 && std::fabs(a.z - e.z) < 1e-6;
        EXPECT_TRUE(same) << what << ", rotation " << i << ": " << a << ", expected " << e;
    }
}

std::vector<double> lightPosition(const Frame& frame, const std::string& light) {
    for (const GlCall* call : callsNamed(frame, "glLightfv")) {
        if (call->args[0] == light && call->args[1] == "GL_POSITION") return call->numbers(2);
    }
    return {};
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << " [" << i << "]";
    }
}

// The camera: the look-at operation ends by moving the eye to the origin.
std::vector<double> cameraShift(const Frame& frame) {
    auto shifts = callsNamed(frame, "glTranslated");
    if (shifts.empty()) return {};
    return {shifts[0]->number(0), shifts[0]->number(1), shifts[0]->number(2)};
}

// The primitive of every group draw in a frame, when they all agree; "" otherwise.
std::string primitiveOf(const Frame& frame) {
    std::string mode;
    for (const GlCall* call : callsNamed(frame, "glBegin")) {
        if (!mode.empty() && call->args[0] != mode) return "";
        mode = call->args[0];
    }
    return mode;
}

// Hand angles at the sampled local time.
struct Hands {
    double second, minute, hour, subHour;
};

// What a frame's hands should show: the clock as sampled (a few whole seconds after the run's
// start time, as the program takes a moment to start), then whole timer ticks of 0.1 s. Every
// hand has moved on from the start by its own rate over that same time, read off the seconds hand.
Hands handsShown(const Hands& start, double secondShown, double hourStep, double subHourStep) {
    double ticks = (secondShown - start.second) / 0.6;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-2) << "seconds hand at " << secondShown;
    EXPECT_GE(ticks, -1e-2);
    ticks = std::round(ticks);
    return {start.second + 0.6 * ticks, start.minute + 0.01 * ticks, start.hour + hourStep * ticks,
            start.subHour + subHourStep * ticks};
}

float balanceAfter(int updates) {
    float angle = 0;
    bool rising = true;
    for (int i = 0; i < updates; ++i) {
        angle += rising ? 1.0f : -1.0f;
        if (angle > 80) rising = false;
        if (angle < -50) rising = true;
    }
    return angle;
}

const std::string drawCalls =
    "glRotatef|glTranslatef|glScalef|glTranslated|glLightfv|glBegin|glCallLists|glListBase|"
    "glEnable|glDisable";

void expectModel0CameraAndLights(const TracedRun* run) {
    ASSERT_GE(run->frames.size(), 2u);
    const Frame& first = run->frames[0];
    expectNear(cameraShift(first), {0, -14.1, -14.1}, "camera at (0, 14.1, 14.1)");
    expectNear(lightPosition(first, "GL_LIGHT0"), {1, 5.1, 0, 0}, "light 0");
    expectNear(lightPosition(first, "GL_LIGHT1"), {0, 5.1, 0, 0}, "light 1, straight above");
    double s = std::sin(0.01);
    expectNear(lightPosition(run->frames[1], "GL_LIGHT1"), {10 * s, s + 5.1, 15 * s, 0},
               "light 1 on the second frame");
}

// Every rotation of a frame, in order: the see-saw, the date, the hands at the sampled time,
// and each gear and the balance at that frame's count.
void expectModel0Rotations(const TracedRun* run) {
    ASSERT_GE(run->frames.size(), 3u);
    const Hands start{180, 51, 152.125, 304.25};  // 10:08:30
    for (size_t f = 0; f < run->frames.size(); ++f) {
        std::vector<Rotation> actual = rotations(run->frames[f]);
        ASSERT_GT(actual.size(), 7u) << "frame " << f;
        double F = static_cast<double>(f);
        double sway = 0.05 * F;
        // Indices 9 and 10: the minute hand and the small seconds hand.
        Hands hands = handsShown(start, actual[10].angle, 1.0 / 2400, 1.0 / 1200);
        std::vector<Rotation> expected = {
            {25, 1, 0, 0}, {20 * std::cos(sway), 0, 0, 1}, {20 * std::sin(sway), 0.6, 0, 0},
            {90, -1, 0, 0}, {40, 0, 0, -1},                          // the date
            {hands.hour, 0, -1, 0},                                   // 2 hour hand
            {10 * F, 0, 1, 0}, {20 * F, 0, 1, 0},                     // 3, 4 wheels
            {balanceAfter(static_cast<int>(f) + 1), 0, -1, 0},        // 5 balance
            {hands.minute, 0, -1, 0},                                 // 6
            {hands.second, 0, -1, 0}, {hands.subHour, 0, -1, 0},      // 8 small hands
            {12 * F, 0, -1, 0}, {2 * F, 0, 1, 0}, {F / 2, 0, -1, 0},  // 10 gear, seven times
            {F / 3, 0, -1, 0}, {F, 0, 1, 0}, {42 * F, 0, 1, 0}, {2 * F, 0, 1, 0},
            {hands.second, 0, -1, 0},                                 // 11 seconds hand
        };
        expectRotations(actual, expected, "frame " + std::to_string(f));
        if (::testing::Test::HasFailure()) break;
    }
}

// The size pulse and the diagonal drift at speed 5.
void expectPulseAndDrift(const TracedRun* run) {
    for (size_t f = 0; f < run->frames.size(); ++f) {
        const Frame& frame = run->frames[f];
        auto scales = callsNamed(frame, "glScalef");
        auto shifts = callsNamed(frame, "glTranslatef");
        ASSERT_FALSE(scales.empty());
        ASSERT_FALSE(shifts.empty());
        double phase = 0.05 * static_cast<double>(f);
        double k = (std::sin(phase) + 1) / 3 + 1;
        double d = std::sin(0.008 + phase) / 1.5;
        EXPECT_NEAR(scales[0]->number(0), k, 1e-5) << "frame " << f;
        EXPECT_NEAR(shifts[0]->number(0), d, 1e-5) << "frame " << f;
        EXPECT_NEAR(shifts[0]->number(2), d, 1e-5) << "frame " << f;
    }
}

// One list call for the day's digits, from the font's own list base.
void expectDate(const TracedRun* run, const std::string& day) {
    ASSERT_FALSE(run->frames.empty());
    for (const Frame& frame : run->frames) {
        auto lists = callsNamed(frame, "glCallLists");
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0]->args[0], std::to_string(day.size()));
        EXPECT_EQ(lists[0]->args[1], "GL_UNSIGNED_BYTE");
        EXPECT_EQ(lists[0]->args[2], day);
        auto bases = callsNamed(frame, "glListBase");
        ASSERT_EQ(bases.size(), 1u);
        EXPECT_NE(bases[0]->args[0], "0");
    }
}

// Triangles at start, lines after F2, points after F1: every group draw of a frame agrees.
void expectPrimitivesInTurn(const TracedRun* run) {
    std::vector<std::string> order;
    for (const Frame& frame : run->frames) {
        std::string mode = primitiveOf(frame);
        ASSERT_FALSE(mode.empty()) << "a frame mixes primitives";
        if (order.empty() || order.back() != mode) order.push_back(mode);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"GL_TRIANGLES", "GL_LINES", "GL_POINTS"}));
}

void expectModel1CameraAndLights(const TracedRun* run) {
    ASSERT_FALSE(run->frames.empty());
    const Frame& first = run->frames[0];
    expectNear(cameraShift(first), {0, 10, -30}, "camera at (0, -10, 30)");
    expectNear(lightPosition(first, "GL_LIGHT0"), {0, 0, 55, 0}, "light 0");
    expectNear(lightPosition(first, "GL_LIGHT1"), {0, -10, 40, 0}, "light 1");
}

void expectModel1Rotations(const TracedRun* run) {
    ASSERT_GE(run->frames.size(), 3u);
    const Hands start{180, 357, 719.75, 0};  // 23:59:30, 12-hour hand
    for (size_t f = 0; f < run->frames.size(); ++f) {
        std::vector<Rotation> actual = rotations(run->frames[f]);
        ASSERT_EQ(actual.size(), 16u) << "frame " << f;
        double F = static_cast<double>(f);
        Hands hands = handsShown(start, actual[15].angle, 1.0 / 1200, 0);
        std::vector<Rotation> expected = {
            {std::fmod(1.5 * F, 360), 0, 0, 1},                      // the spin, about the dial normal
            {12 * F, 0, 0, 1},                                       // 12 gear1
            {5 * F, 0, 0, 1}, {9 * F, 0, 0, -1},                     // 13 gear2, twice
            {2 * F, 0, 0, 1.1}, {F, 0, 0, 1.1}, {F, 0, 0, 1.1},      // 14 gear3, nine times
            {F, 0, 0, -1.1}, {F, 0, 0, 1.1}, {2 * F, 0, 0, 1.1}, {3 * F, 0, 0, 1.1},
            {2 * F, 0, 0, -1.1}, {2 * F, 0, 0, -1.1},
            {hands.minute, 0, 0, -1}, {hands.hour, 0, 0, -1}, {hands.second, 0, 0, -1},
        };
        expectRotations(actual, expected, "frame " + std::to_string(f));
        if (::testing::Test::HasFailure()) break;
    }
}

// The watch fills the middle of the screen and leaves the corners black.
void expectWatchInTheMiddle(const scenetest::Screenshot& screenshot) {
    ASSERT_EQ(screenshot.width, 1280);
    auto lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 30; };
    int middle = 0, corners = 0, samples = 0;
    for (int y = 0; y < 1024; y += 8) {
        for (int x = 0; x < 1280; x += 8) {
            bool nearCentre = std::abs(x - 640) < 200 && std::abs(y - 512) < 200;
            bool inCorner = (x < 120 || x > 1160) && (y < 100 || y > 924);
            middle += nearCentre && lit(screenshot.at(x, y));
            corners += inCorner && lit(screenshot.at(x, y));
            samples += nearCentre;
        }
    }
    EXPECT_GT(middle, samples / 2);
    EXPECT_EQ(corners, 0);
}


// Model 0 at 10:08:30 on the 7th, see-saw at speed 5, gears animated; then F2 and F1.
TEST(FrameTrace, Model0SeeSawThenLinesAndPoints) {
    scenetest::RunRequest request;
    request.settings = {{"WatchType", "0"}, {"RotationType", "3"}, {"Speed", "5"},
                        {"isAnimated", "1"}, {"isReflected", "0"}};
    request.callPattern = drawCalls;
    request.whileRunning = [] {
        scenetest::pressKey("F2");
        std::this_thread::sleep_for(1500ms);
        scenetest::pressKey("F1");
        std::this_thread::sleep_for(1500ms);
    };
    TracedRun run = scenetest::traceSaver(request);
    ASSERT_GE(run.frames.size(), 3u);
    {
        SCOPED_TRACE("camera and lights");
        expectModel0CameraAndLights(&run);
    }
    {
        SCOPED_TRACE("rotations");
        expectModel0Rotations(&run);
    }
    {
        SCOPED_TRACE("pulse and drift");
        expectPulseAndDrift(&run);
    }
    {
        SCOPED_TRACE("date");
        expectDate(&run, "7");
    }
    {
        SCOPED_TRACE("primitives");
        expectPrimitivesInTurn(&run);
    }
}

// Model 1 on the 31st at 23:59:30, spinning at speed 3.
TEST(FrameTrace, Model1Spinning) {
    scenetest::RunRequest request;
    request.settings = {{"WatchType", "1"}, {"RotationType", "1"}, {"Speed", "3"}, {"isAnimated", "1"}};
    request.localTime = "2026-03-31 23:59:30";
    request.callPattern = drawCalls;
    scenetest::Screenshot screenshot;
    request.screenshot = &screenshot;
    TracedRun run = scenetest::traceSaver(request);
    ASSERT_GE(run.frames.size(), 3u);
    {
        SCOPED_TRACE("camera and lights");
        expectModel1CameraAndLights(&run);
    }
    {
        SCOPED_TRACE("rotations");
        expectModel1Rotations(&run);
    }
    {
        SCOPED_TRACE("date");
        expectDate(&run, "31");
    }
    {
        SCOPED_TRACE("screenshot");
        expectWatchInTheMiddle(screenshot);
    }
}

// The screen split into monitors of two sizes: every frame draws the watch into each monitor's
// view as at that frame, so the light, motion, gears and balance move once a frame, not once a view.
TEST(FrameTrace, MonitorsOfTwoSizesShowTheSameMomentEachFrame) {
    scenetest::RunRequest request;
    request.settings = {{"WatchType", "0"}, {"RotationType", "3"}, {"Speed", "5"}, {"isAnimated", "1"}};
    request.callPattern = drawCalls + "|glViewport";
    request.monitors = {{"left", "768/200x1024/270+0+0", "screen"}, {"right", "512/135x1024/270+768+0", "none"}};
    TracedRun run = scenetest::traceSaver(request);
    ASSERT_GE(run.frames.size(), 3u);
    std::vector<TracedRun> views(2);
    for (size_t f = 0; f < run.frames.size(); ++f) {
        std::vector<Frame> parts;
        for (const GlCall& call : run.frames[f]) {
            if (call.name == "glViewport") parts.emplace_back();
            else if (!parts.empty()) parts.back().push_back(call);
        }
        ASSERT_EQ(parts.size(), views.size()) << "frame " << f;
        for (size_t v = 0; v < views.size(); ++v) views[v].frames.push_back(parts[v]);
    }
    for (size_t v = 0; v < views.size(); ++v) {
        SCOPED_TRACE("view " + std::to_string(v));
        expectModel0CameraAndLights(&views[v]);
        expectModel0Rotations(&views[v]);
        expectPulseAndDrift(&views[v]);
    }
}

// With gear animation off only the motion, the date and the hands turn.
TEST(FrameTrace, StillGearsOnlyHandsAndMotionTurn) {
    scenetest::RunRequest request;
    request.settings = {{"WatchType", "0"}, {"RotationType", "0"}, {"isAnimated", "0"}};
    request.callPattern = "glRotatef";
    TracedRun run = scenetest::traceSaver(request);
    ASSERT_GE(run.frames.size(), 2u);
    const Hands start{180, 51, 152.125, 304.25};  // 10:08:30
    for (size_t f = 0; f < run.frames.size(); ++f) {
        std::vector<Rotation> actual = rotations(run.frames[f]);
        ASSERT_EQ(actual.size(), 8u) << "frame " << f;
        Hands hands = handsShown(start, actual[5].angle, 1.0 / 2400, 1.0 / 1200);
        expectRotations(actual,
                        {{10, 1, 0, 0}, {90, -1, 0, 0}, {40, 0, 0, -1}, {hands.hour, 0, -1, 0},
                         {hands.minute, 0, -1, 0}, {hands.second, 0, -1, 0}, {hands.subHour, 0, -1, 0},
                         {hands.second, 0, -1, 0}},
                        "frame " + std::to_string(f));
    }
}

}  // namespace
