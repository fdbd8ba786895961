#pragma once

#include "platform/window.h"

namespace platform {

// How many pictures a second the monitor that shows the middle of the window draws (the whole
// screen's primary monitor for a null window), from its current mode; 0 when that is not known
// (no X server, no RandR, or a mode without timings, as virtual servers give).
double refreshRateHz(WindowHandle window);

}  // namespace platform
