// Preloaded into the program under test: stands in front of Xlib's XOpenDisplay like an X
// server that is slow to accept and resets when its last client leaves. The first
// REFUSED_X_CONNECTIONS attempts of the process are refused, and so is every attempt made after
// the process closed a connection of its own. A close is also told on standard error, since the
// program should keep its one connection to the end.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

static int attempts = 0;
static int closedOne = 0;

Display* XOpenDisplay(const char* name) {
    static Display* (*realOpen)(const char*) = 0;
    if (!realOpen) realOpen = (Display * (*)(const char*)) dlsym(RTLD_NEXT, "XOpenDisplay");
    const char* refused = getenv("REFUSED_X_CONNECTIONS");
    if (++attempts <= (refused ? atoi(refused) : 0) || closedOne) return 0;
    return realOpen(name);
}

int XCloseDisplay(Display* display) {
    static int (*realClose)(Display*) = 0;
    if (!realClose) realClose = (int (*)(Display*))dlsym(RTLD_NEXT, "XCloseDisplay");
    static const char told[] = "refused_x_connections: a connection was closed\n";
    (void)!write(STDERR_FILENO, told, sizeof told - 1);
    closedOne = 1;
    return realClose(display);
}
