#include "platform/mode_watcher.h"

#include "platform/x_display.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

int watcherSocket = -1;
pid_t watcherProcess = -1;
constexpr char doneByte = 'd';
constexpr int firstFreeDescriptor = 3;

// Only the socket to this process stays open: above all, the watcher must not hold this
// process's X connection, or the server would not see it end.
void keepOnlyDescriptor(int descriptor) {
    dup2(descriptor, firstFreeDescriptor);
    close_range(firstFreeDescriptor + 1, ~0U, 0);
}

[[noreturn]] void watch(int descriptor, const std::function<void(Display*)>& restore) {
    // A terminal's hang-up or Ctrl+C reaches the whole process group; the watcher must outlive it.
    for (int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) std::signal(signal, SIG_IGN);
    keepOnlyDescriptor(descriptor);
    Display* display = x11::openConnection();
    char byte = 0;
    ssize_t got;
    do {
        got = read(firstFreeDescriptor, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1 || byte != doneByte) {
        if (!display) display = x11::openConnection();
        if (display) restore(display);
    }
    _exit(0);
}

}  // namespace

bool startModeWatcher(const std::function<void(Display*)>& restore) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(sockets[0]);
        close(sockets[1]);
        return false;
    }
    if (child == 0) {
        close(sockets[0]);
        watch(sockets[1], restore);
    }
    close(sockets[1]);
    watcherSocket = sockets[0];
    watcherProcess = child;
    return true;
}

void stopModeWatcher() {
    if (watcherProcess < 0) return;
    // MSG_NOSIGNAL: a watcher already gone must not take this process with it.
    send(watcherSocket, &doneByte, 1, MSG_NOSIGNAL);
    close(watcherSocket);
    waitpid(watcherProcess, nullptr, 0);
    watcherSocket = -1;
    watcherProcess = -1;
}

}  // namespace platform
