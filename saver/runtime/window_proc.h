#pragma once

#include "platform/message_queue.h"

#include <cstdint>

// The window procedure of the "OpenGL" window class: keys, draw-mode keys, minimising,
// resizing, close requests, the system's screensaver requests and the hand timer.
intptr_t saverWindowProc(platform::WindowHandle window, platform::MessageKind kind, uintptr_t wParam, intptr_t lParam);
