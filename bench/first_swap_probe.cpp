// Preloaded into a run of a GL program by the benchmark scripts. On the first buffer swap it
// prints how long after QUILLOMB_PROBE_START (CLOCK_MONOTONIC nanoseconds, taken by the
// launcher just before it started the program) the first frame was swapped. With
// QUILLOMB_PROBE_SWAPS set to a file name, it also appends the monotonic time of every swap
// there, one nanosecond figure a line, as it happens: a program killed by a signal runs no
// exit handlers.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

int openSwapLog() {
    const char* path = std::getenv("QUILLOMB_PROBE_SWAPS");
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
}

void recordSwap() {
    static bool swapped = false;
    static const int swapLog = openSwapLog();
    const long long now = monotonicNs();
    if (!swapped) {
        swapped = true;
        const char* start = std::getenv("QUILLOMB_PROBE_START");
        const double elapsedMs = (now - (start ? std::atof(start) : 0)) / 1e6;
        std::fprintf(stderr, "first frame swapped %.1f ms after the start\n", elapsedMs);
    }
    if (swapLog < 0) return;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", now);
    (void)!write(swapLog, line, size_t(length));
}

}  // namespace

// The GLX and EGL entry points (other programs measured beside ours draw through EGL),
// declared with opaque types: display and drawable or surface.
extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    static Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    realSwap(display, drawable);
    recordSwap();
}

extern "C" unsigned eglSwapBuffers(void* display, void* surface) {
    using Swap = unsigned (*)(void*, void*);
    static Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const unsigned swapped = realSwap(display, surface);
    recordSwap();
    return swapped;
}
