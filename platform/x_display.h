#pragma once

// Inside the platform layer only: the one Xlib connection that windows, GL, display modes and
// the message queue share, and a way to learn whether requests made now failed.

#include <X11/Xlib.h>

namespace platform::x11 {

// The connection, opened on first use; null when no X server can be reached.
Display* display();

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
