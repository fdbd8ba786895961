#pragma once

// Inside the platform layer only: the one Xlib connection that windows, GL, display modes and
// the message queue share, and a way to learn whether requests made now failed.

#include "platform/screen.h"

#include <X11/Xlib.h>

namespace platform::x11 {

// The connection, opened on first use (see openConnection) and kept for the whole run; null when
// no X server can be reached. Never close it: a server whose last client leaves resets, and a
// connection opened during the reset is refused.
Display* display();

// A new connection to the server that DISPLAY names. A refused one is tried again with a short
// back-off for up to two seconds (a busy, starting or resetting server); with DISPLAY unset it
// gives up at once. Null when none could be made.
Display* openConnection();

// The size of the connection's default screen now. Unlike Xlib's cached figures it follows
// every display-mode change, since the root window does.
ScreenSize rootWindowSize(Display* display);

// While alive, X errors on the connection are counted instead of ending the program;
// `failed` waits for the server to answer every request made so far.
class ErrorTrap {
public:
    ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool failed();

private:
    unsigned long firstSerial_;
    int errorsBefore_;
};

}  // namespace platform::x11
