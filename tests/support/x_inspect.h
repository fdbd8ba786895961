#pragma once

#include "tests/support/process.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Runs a helper to its end and gives what it printed.
std::string outputOf(const std::vector<std::string>& argv);

// How many colours the window ("" for the whole screen) shows: 1 until something is drawn.
int colourCount(const std::string& window);

// A checksum of what the whole screen shows, to tell whether anything on it changed.
std::string screenFingerprint();

// For a person to look at: the window ("" for the whole screen) as a PNG in the build tree.
void saveScreenshot(const std::string& window, const std::string& name);

// The id of a visible window whose title matches `name`, or "".
std::string visibleWindow(const std::string& name);

// Waits for a visible window whose title matches `name`; its id, or "" when none came in time.
std::string waitForWindow(const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Gives the window the keyboard focus and presses the keys (xdotool names: "Return", "alt+y")
// one after another, as a user would; false when that failed.
bool pressKeysIn(const std::string& window, const std::vector<std::string>& keys);

// How a user answers a box: waits for a visible window whose title matches `name`, focuses it
// and presses the keys. False when no such window came.
bool answerWindow(const std::string& name, const std::vector<std::string>& keys,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A window of another program (a preview pane, a screensaver host) that a run draws into;
// it obeys lines on its input: "resize W H", "destroy".
class PreviewHost {
public:
    // A window of WIDTHxHEIGHT.
    explicit PreviewHost(const std::string& size = "400x300");
    ~PreviewHost();
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;
    // Decimal, as the program printed it.
    const std::string& id() const { return id_; }
    void command(const std::string& line);

private:
    size_t count() const;
    TempDir scratch_;
    std::string fifo_;
    std::unique_ptr<Child> host_;
    FILE* commands_ = nullptr;
    std::string id_;
};

}  // namespace testsupport
