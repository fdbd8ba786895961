#include "platform/x_display.h"

#include <X11/XKBlib.h>
#include <cstdio>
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

}  // namespace

Display* display() {
    if (!connectionTried) {
        connectionTried = true;
        connection = XOpenDisplay(nullptr);
        if (connection) {
            otherErrorHandler = XSetErrorHandler(countError);
            otherConnectionLost = XSetIOErrorHandler(connectionLost);
            // Held keys then repeat as further presses without releases in between.
            XkbSetDetectableAutoRepeat(connection, True, nullptr);
        }
    }
    return connection;
}

ErrorTrap::ErrorTrap() : firstSerial_(display() ? NextRequest(display()) : 0), errorsBefore_(errorCount) {}

bool ErrorTrap::failed() {
    if (!display()) return true;
    XSync(display(), False);
    return errorCount != errorsBefore_ && lastErrorSerial >= firstSerial_;
}

}  // namespace platform::x11
