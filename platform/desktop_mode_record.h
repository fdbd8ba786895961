#pragma once

// Inside the platform layer only: the desktop's own screen configuration, shared by overlapping
// full-screen runs through a property of the root window. The first run to change the mode
// records what the desktop showed; later runs join; the last one out puts it back. Call these
// with the server grabbed (ServerGrab), so that two runs never read and write it at once.

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <sys/types.h>
#include <vector>

namespace platform {

// What the screen shows: one output's CRTC with its mode, and the size of the X screen.
struct ScreenConfiguration {
    RRCrtc crtc = 0;
    RRMode mode = 0;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    int width = 0, height = 0, widthMm = 0, heightMm = 0;
};

// While alive, no other client's requests are served.
class ServerGrab {
public:
    explicit ServerGrab(Display* display);
    ~ServerGrab();
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* display_;
};

// Adds `holder` to a record that a live run holds, and gives its configuration in `desktop`.
// False, changing nothing, when there is no such record.
bool joinDesktopRecord(Display* display, pid_t holder, ScreenConfiguration& desktop);

// Records `desktop` with `holder` as its one holder.
void startDesktopRecord(Display* display, pid_t holder, const ScreenConfiguration& desktop);

// Takes `holder`, and every run no longer alive, off the record. True when the caller is to put
// the desktop back: no holder is left (the record is then removed, `desktop` receiving what it
// held), or there is no record at all (`desktop` is left as the caller filled it).
bool leaveDesktopRecord(Display* display, pid_t holder, ScreenConfiguration& desktop);

}  // namespace platform
