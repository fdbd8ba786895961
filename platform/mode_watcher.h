#pragma once

// Inside the platform layer only: a process that outlives this one to undo a display change.

#include <X11/Xlib.h>
#include <functional>

namespace platform {

// Forks a watcher that calls `restore` on a connection of its own as soon as this process ends
// without having called stopModeWatcher. The watcher connects when it starts, while this
// process still holds the server: connecting only once this process is gone could meet a
// server resetting for the loss of its last client. False when no process could be made.
bool startModeWatcher(const std::function<void(Display*)>& restore);

// Tells the watcher that everything is back in place, and waits for it to end.
void stopModeWatcher();

}  // namespace platform
