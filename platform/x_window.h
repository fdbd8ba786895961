#pragma once

// Inside the platform layer only: what the message queue, the GL context and the cursor need
// to know about the windows that window.cpp keeps.

#include "platform/window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vector>

namespace platform {

struct WindowRecord {
    ::Window xWindow = 0;
    WindowProcedure procedure = nullptr;
    WindowStyle style = WindowStyle::Overlapped;
    ::Window parent = 0;  // the preview parent of a Child, else 0
    Colormap colormap = 0;
    VisualID visual = 0;
    int width = 0, height = 0;
    int maxWidth = 0, maxHeight = 0;  // 0: no limit (limitWindowSize)
    bool keyboardGrabbed = false;
    bool gone = false;  // destroyed by the server (its parent went away)
};

namespace x11 {

// Live windows, oldest first.
std::vector<WindowHandle> liveWindows();
bool isLive(WindowHandle window);

// The window of ours that is this X window, or whose preview parent it is; null if none.
WindowHandle windowWithXId(::Window xWindow);
WindowHandle windowWithParent(::Window parent);

// A GL-capable visual of the screen for the request, or null (gl_context.cpp); free with XFree.
XVisualInfo* chooseGlVisual(const PixelFormatRequest& request);

// The cursor that windows show now: None for the normal one, or the blank one (cursor.cpp).
Cursor currentCursor();

// Forgets the queued messages of a window that is going away (message_queue.cpp).
void dropQueuedMessages(WindowHandle window);

// Follows the preview parent: a Child window takes the parent's new size.
void followParentSize(WindowHandle window, int width, int height);

}  // namespace x11
}  // namespace platform
