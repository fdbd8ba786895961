#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace scenetest {

// One GL call as `apitrace dump` shows it, arguments as text; a blob argument holds its bytes.
struct GlCall {
    std::string name;
    std::vector<std::string> args;

    double number(size_t i) const;
    // The numbers of a braced array argument such as {0, 5.1, 0, 0}.
    std::vector<double> numbers(size_t i) const;
};

// The calls of one drawn frame: from its glClear up to the next glClear or buffer swap.
using Frame = std::vector<GlCall>;

struct TracedRun {
    std::vector<GlCall> startup;  // every traced call before the first frame
    std::vector<Frame> frames;
};

// A screen capture: width x height RGB pixels, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct RunRequest {
    // Registry values as text, e.g. {"WatchType", "1"}; the rest keep their defaults.
    std::vector<std::pair<std::string, std::string>> settings;
    std::string localTime = "2026-03-07 10:08:30";  // UTC, the clock starts there and runs
    std::chrono::milliseconds runFor{3000};  // after the first frame shows
    // Called while the program runs, after `runFor`: keys to press and the like. The run is
    // ended afterwards with a key press.
    std::function<void()> whileRunning;
    // Only calls whose names match are kept (besides glClear and the swap).
    std::string callPattern;
    // Each the arguments of `xrandr --setmonitor` (name, geometry, output), set before the run.
    std::vector<std::vector<std::string>> monitors;
    Screenshot* screenshot = nullptr;  // when set, the screen is captured before the run ends
    std::string screenshotPng;          // and kept as a PNG here, to look at
};

// Runs Quillomb.scr /s under `apitrace trace` with a fixed local time (faketime), a settings
// store of its own, and no sound, on the private Xvfb; returns the traced calls by frame.
TracedRun traceSaver(const RunRequest& request);

// Sends a key with xdotool to the private Xvfb.
void pressKey(const std::string& key);

}  // namespace scenetest
