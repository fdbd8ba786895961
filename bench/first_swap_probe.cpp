// Preloaded into a run of Quillomb.scr by run_frame_bench.sh: on the first buffer swap it
// prints how long after QUILLOMB_PROBE_START (CLOCK_MONOTONIC nanoseconds, taken by the
// launcher just before it started the program) the first frame was swapped.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// The GLX entry point, declared with opaque types: a display pointer and a drawable id.
extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    static Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static bool swapped = false;
    realSwap(display, drawable);
    if (!swapped) {
        swapped = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* start = std::getenv("QUILLOMB_PROBE_START");
        double startNs = start ? std::atof(start) : 0;
        double elapsedMs = (now.tv_sec * 1e9 + now.tv_nsec - startNs) / 1e6;
        std::fprintf(stderr, "first frame swapped %.1f ms after the start\n", elapsedMs);
    }
}
