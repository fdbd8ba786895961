/*
 * Suspends or resumes the X server's screen saver through its extension, doing nothing without a
 * display or extension; XFlush sends it at once.
 */
#include "platform/screen_saver.h"

#include "platform/x_display.h"

#include <X11/extensions/scrnsaver.h>

namespace platform {

void suspendScreenSaver(bool suspend) {
    Display* display = x11::display();
    int eventBase = 0, errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase)) return;
    XScreenSaverSuspend(display, suspend ? True : False);
    XFlush(display);
}

}  // namespace platform
