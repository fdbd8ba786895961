#include "platform/timer.h"

#include "platform/win32/win32_window.h"

namespace platform {

// Ticks arrive as WM_TIMER with no timer function; a timer of no window ticks into the thread's
// queue, where no procedure receives it.
bool setTimer(WindowHandle window, uintptr_t id, unsigned periodMs) {
    if (periodMs == 0) return false;
    return SetTimer(win32::windowHandle(window), id, periodMs, nullptr) != 0;
}

// Destroying a window ends its timers.
void killWindowTimers(WindowHandle) {}

}  // namespace platform
