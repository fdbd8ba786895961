#include "platform/termination.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t requested = 0;
volatile sig_atomic_t endsAtOnce = 0;
int wakeUp[2] = {-1, -1};  // read end, write end; never drained, so it stays readable

void onTerminationSignal(int) {
    if (endsAtOnce) _exit(0);
    if (requested) return;
    requested = 1;
    const int savedErrno = errno;
    const char byte = 0;
    if (wakeUp[1] >= 0) (void)!write(wakeUp[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void endRunOnTerminationSignals() {
    if (wakeUp[0] < 0 && pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    action.sa_flags = SA_RESTART;
    // One handler at a time: a second signal waits until the first has been noted.
    sigemptyset(&action.sa_mask);
    for (int signal : terminationSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : terminationSignals) sigaction(signal, &action, nullptr);
}

void endAtOnceOnTerminationSignals() {
    endsAtOnce = 1;
    endRunOnTerminationSignals();
}

bool terminationRequested() { return requested != 0; }

int terminationDescriptor() { return wakeUp[0]; }

}  // namespace platform
