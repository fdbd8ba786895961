#pragma once

namespace platform {

// Keeps the X server's own screen saver and monitor power-down from starting (true) or lets
// them start again (false).
void suspendScreenSaver(bool suspend);

}  // namespace platform
