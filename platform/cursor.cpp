/*
 * Hides the pointer by giving each live window a blank pixmap cursor, made on first need and then
 * reused; the wish is kept in a flag, so currentCursor also serves windows made later.
 */
#include "platform/cursor.h"

#include "platform/x_display.h"
#include "platform/x_window.h"

namespace platform {
namespace {

bool cursorHidden = false;
Cursor blankCursor = None;

// X has no "no pointer": a pointer whose one pixel is masked out shows nothing.
Cursor makeBlankCursor(Display* display) {
    static const char noBits[1] = {0};
    const ::Window root = DefaultRootWindow(display);
    Pixmap pixmap = XCreateBitmapFromData(display, root, noBits, 1, 1);
    XColor black{};
    // The one bitmap is both source and mask; its only mask bit is 0, so no pixel is drawn, and
    // the cursor no longer needs the pixmap.
    Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display, pixmap);
    return cursor;
}

}  // namespace

void showCursor(bool show) {
    cursorHidden = !show;
    Display* display = x11::display();
    if (!display) return;
    for (WindowHandle window : x11::liveWindows()) {
        if (!window->gone) XDefineCursor(display, window->xWindow, x11::currentCursor());
    }
    XFlush(display);
}

namespace x11 {

Cursor currentCursor() {
    if (!cursorHidden || !display()) return None;
    if (blankCursor == None) blankCursor = makeBlankCursor(display());
    return blankCursor;
}

}  // namespace x11
}  // namespace platform
