#include "platform/x_display.h"

#include <X11/XKBlib.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace platform::x11 {
namespace {

Display* connection = nullptr;
bool connectionTried = false;
int errorCount = 0;
unsigned long lastErrorSerial = 0;
// Handlers are process-wide: another toolkit's connection keeps the handlers it had.
XErrorHandler otherErrorHandler = nullptr;
XIOErrorHandler otherConnectionLost = nullptr;

// Errors are expected here (a preview parent that went away, a refused mode): they are
// counted for whoever watches, and never end the program.
int countError(Display* from, XErrorEvent* error) {
    if (from != connection && otherErrorHandler) return otherErrorHandler(from, error);
    ++errorCount;
    lastErrorSerial = error->serial;
    return 0;
}

// Nothing can be drawn or read without the server; a display mode left changed is put back
// by the mode watcher, which notices this process ending.
int connectionLost(Display* from) {
    if (from != connection && otherConnectionLost) return otherConnectionLost(from);
    static const char text[] = "Quillomb: the connection to the X server was lost\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    _exit(1);
}

constexpr std::chrono::milliseconds firstRetryDelay{25};
constexpr std::chrono::milliseconds longestRetryDelay{400};
constexpr std::chrono::milliseconds retryPeriod{2000};

}  // namespace

Display* openConnection() {
    Display* opened = XOpenDisplay(nullptr);
    const char* name = std::getenv("DISPLAY");
    if (opened || !name || !*name) return opened;
    const auto deadline = std::chrono::steady_clock::now() + retryPeriod;
    for (auto delay = firstRetryDelay; !opened && std::chrono::steady_clock::now() < deadline;
         delay = std::min(delay * 2, longestRetryDelay)) {
        std::this_thread::sleep_until(std::min(std::chrono::steady_clock::now() + delay, deadline));
        opened = XOpenDisplay(nullptr);
    }
    return opened;
}

Display* display() {
    if (!connectionTried) {
        connectionTried = true;
        connection = openConnection();
        if (connection) {
            otherErrorHandler = XSetErrorHandler(countError);
            otherConnectionLost = XSetIOErrorHandler(connectionLost);
            // Held keys then repeat as further presses without releases in between.
            XkbSetDetectableAutoRepeat(connection, True, nullptr);
        }
    }
    return connection;
}

ScreenSize rootWindowSize(Display* display) {
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    return {root.width, root.height};
}

ErrorTrap::ErrorTrap() : firstSerial_(display() ? NextRequest(display()) : 0), errorsBefore_(errorCount) {}

bool ErrorTrap::failed() {
    if (!display()) return true;
    XSync(display(), False);
    return errorCount != errorsBefore_ && lastErrorSerial >= firstSerial_;
}

}  // namespace platform::x11
