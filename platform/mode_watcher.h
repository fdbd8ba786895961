#pragma once

// Inside the platform layer only: a process that outlives this one to undo a display change.

#include <functional>

namespace platform {

// Forks a watcher that calls `restore` (with a connection of its own to make) as soon as this
// process ends without having called stopModeWatcher. False when no process could be made.
bool startModeWatcher(const std::function<void()>& restore);

// Tells the watcher that everything is back in place, and waits for it to end.
void stopModeWatcher();

}  // namespace platform
