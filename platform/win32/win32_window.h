#pragma once

// Inside the Windows backend only: what the window, message, GL and timer files share about the
// windows that window.cpp makes.

#include "platform/window.h"

#include <windows.h>

namespace platform {

struct WindowRecord {
    HWND hwnd = nullptr;
    WindowProcedure procedure = nullptr;
    bool gone = false;  // destroyed by the system (its parent went away), not by destroyWindow
};

namespace win32 {

// The window message that stands for a message kind, and back; false for a message that has no kind.
UINT windowMessage(MessageKind kind);
bool messageKind(UINT message, MessageKind& kind);

HWND windowHandle(WindowHandle window);

}  // namespace win32
}  // namespace platform
