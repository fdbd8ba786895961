#pragma once

namespace platform {

// From now on SIGTERM, SIGINT and SIGHUP ask the run to end instead of ending the process: the
// message queue hands out the quit request with code 0, a message box that is up goes away as
// if closed, and no further box opens, so the run ends the usual way and puts everything back.
// Signals after the first change nothing.
void endRunOnTerminationSignals();

// For a run that changes nothing which would need putting back (one started by a screensaver
// host): from now on the first of those signals ends the process at once with code 0, however
// long the frame being drawn takes, so that the host's deadline holds.
void endAtOnceOnTerminationSignals();

// True once one of those signals has come.
bool terminationRequested();

// A descriptor that turns readable at the first of those signals and stays so, for waits that
// must wake for it; -1 before endRunOnTerminationSignals.
int terminationDescriptor();

}  // namespace platform
