#include "platform/termination.h"

// Windows ends a screensaver through its windows (a close request, a key, a destroyed preview
// pane), never by a signal: nothing to set up, nothing ever requested.
namespace platform {

void endRunOnTerminationSignals() {}

bool terminationRequested() { return false; }

int terminationDescriptor() { return -1; }

}  // namespace platform
