#include "platform/display_mode.h"

#include "platform/desktop_mode_record.h"
#include "platform/mode_watcher.h"
#include "platform/x_display.h"

#include <X11/extensions/Xrandr.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// True while this run holds a changed mode in the desktop record, whoever changed it.
bool changed = false;
// What the screen showed before this run's change; the desktop's own when no other run held one.
ScreenConfiguration before;

// A display is not always opened by this process (the watcher): errors must not end it.
int ignoreError(Display*, XErrorEvent*) { return 0; }

bool hasRandr12(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 2));
}

bool isLit(Display* display, XRRScreenResources* resources, RROutput output) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    const bool lit = info && info->connection == RR_Connected && info->crtc;
    if (info) XRRFreeOutputInfo(info);
    return lit;
}

// The primary output, or the first one that is lit when the server names no primary.
RROutput litOutput(Display* display, XRRScreenResources* resources) {
    const RROutput primary = XRRGetOutputPrimary(display, DefaultRootWindow(display));
    if (primary && isLit(display, resources, primary)) return primary;
    for (int index = 0; index < resources->noutput; ++index) {
        if (isLit(display, resources, resources->outputs[index])) return resources->outputs[index];
    }
    return 0;
}

RRMode modeOfSize(Display* display, XRRScreenResources* resources, RROutput output, int width, int height) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    RRMode found = 0;
    for (int index = 0; info && index < info->nmode && !found; ++index) {
        for (int known = 0; known < resources->nmode; ++known) {
            const XRRModeInfo& mode = resources->modes[known];
            if (mode.id == info->modes[index] && int(mode.width) == width && int(mode.height) == height) found = mode.id;
        }
    }
    if (info) XRRFreeOutputInfo(info);
    return found;
}

ScreenConfiguration currentConfiguration(Display* display, XRRScreenResources* resources, RROutput output) {
    ScreenConfiguration configuration;
    XRROutputInfo* outputInfo = XRRGetOutputInfo(display, resources, output);
    XRRCrtcInfo* crtcInfo = XRRGetCrtcInfo(display, resources, outputInfo->crtc);
    configuration.crtc = outputInfo->crtc;
    configuration.mode = crtcInfo->mode;
    configuration.x = crtcInfo->x;
    configuration.y = crtcInfo->y;
    configuration.rotation = crtcInfo->rotation;
    configuration.outputs.assign(crtcInfo->outputs, crtcInfo->outputs + crtcInfo->noutput);
    const int screen = DefaultScreen(display);
    const ScreenSize size = x11::rootWindowSize(display);
    configuration.width = size.width;
    configuration.height = size.height;
    configuration.widthMm = DisplayWidthMM(display, screen);
    configuration.heightMm = DisplayHeightMM(display, screen);
    XRRFreeCrtcInfo(crtcInfo);
    XRRFreeOutputInfo(outputInfo);
    return configuration;
}

void setScreenSize(Display* display, const ScreenConfiguration& target) {
    XRRSetScreenSize(display, DefaultRootWindow(display), target.width, target.height, target.widthMm, target.heightMm);
}

// A CRTC must fit inside the screen at every step: grow the screen before a larger mode,
// shrink it after a smaller one.
bool apply(Display* display, const ScreenConfiguration& target) {
    const ScreenSize size = x11::rootWindowSize(display);
    const bool growing = target.width > size.width || target.height > size.height;
    if (growing) setScreenSize(display, target);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) return false;
    const Status status = XRRSetCrtcConfig(display, resources, target.crtc, CurrentTime, target.x, target.y, target.mode,
                                           target.rotation, const_cast<RROutput*>(target.outputs.data()),
                                           int(target.outputs.size()));
    XRRFreeScreenResources(resources);
    if (status == RRSetConfigSuccess && !growing) setScreenSize(display, target);
    XSync(display, False);
    return status == RRSetConfigSuccess;
}

// The desktop goes back only when the leaving run is the last one holding a changed mode, and
// then to the desktop's own configuration, not to whatever another run had switched to.
void leaveAndRestore(Display* display, pid_t run, const ScreenConfiguration& fallback) {
    ServerGrab grab(display);
    ScreenConfiguration desktop = fallback;
    if (leaveDesktopRecord(display, run, desktop)) apply(display, desktop);
}

void restoreFromWatcher(Display* display, const ScreenConfiguration& configuration, pid_t program) {
    XSetErrorHandler(ignoreError);
    leaveAndRestore(display, program, configuration);
}

// The size the X screen takes with the new mode: the mode's own when the output is the only
// one lit and sits at the origin, else the screen keeps its size.
void sizeScreenFor(ScreenConfiguration& target, Display* display, XRRScreenResources* resources, int width, int height) {
    int lit = 0;
    for (int index = 0; index < resources->ncrtc; ++index) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[index]);
        if (info && info->mode) ++lit;
        if (info) XRRFreeCrtcInfo(info);
    }
    if (lit != 1 || target.x != 0 || target.y != 0) return;
    target.widthMm = target.width ? target.widthMm * width / target.width : 0;
    target.heightMm = target.height ? target.heightMm * height / target.height : 0;
    target.width = width;
    target.height = height;
}

}  // namespace

bool changeDisplayMode(int width, int height, int) {
    Display* display = x11::display();
    if (!display) return false;
    ScreenConfiguration desktop;
    bool joined = false;
    if (!changed) {
        ServerGrab grab(display);
        joined = joinDesktopRecord(display, getpid(), desktop);
    }
    const ScreenSize size = x11::rootWindowSize(display);
    if (size.width == width && size.height == height) {
        // Shown already, perhaps by another run: holding it keeps that run from restoring under us.
        changed = changed || joined;
        if (joined) before = desktop;
        return true;
    }
    // A refused run holds nothing: should it be the last, the desktop goes back now.
    auto refuse = [&] {
        if (joined) leaveAndRestore(display, getpid(), desktop);
        return false;
    };
    if (changed || !hasRandr12(display)) return refuse();

    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) return refuse();
    const RROutput output = litOutput(display, resources);
    const RRMode mode = output ? modeOfSize(display, resources, output, width, height) : 0;
    if (!mode) {
        XRRFreeScreenResources(resources);
        return refuse();
    }
    const ScreenConfiguration current = currentConfiguration(display, resources, output);
    before = joined ? desktop : current;
    ScreenConfiguration target = current;
    target.mode = mode;
    sizeScreenFor(target, display, resources, width, height);
    XRRFreeScreenResources(resources);

    if (!joined) {
        ServerGrab grab(display);
        // Another run may have changed the mode meanwhile: its record has the desktop's own.
        if (joinDesktopRecord(display, getpid(), desktop)) {
            before = desktop;
        } else {
            startDesktopRecord(display, getpid(), before);
        }
    }
    const ScreenConfiguration restoreTo = before;
    const pid_t program = getpid();
    if (!startModeWatcher([restoreTo, program](Display* watcher) { restoreFromWatcher(watcher, restoreTo, program); })) {
        leaveAndRestore(display, program, before);
        return false;
    }
    x11::ErrorTrap trap;
    const bool switched = apply(display, target);
    trap.failed();
    if (!switched) {
        leaveAndRestore(display, program, before);
        stopModeWatcher();
        return false;
    }
    changed = true;
    return true;
}

void restoreDisplayMode() {
    if (!changed) return;
    x11::ErrorTrap trap;
    leaveAndRestore(x11::display(), getpid(), before);
    trap.failed();
    stopModeWatcher();
    changed = false;
}

}  // namespace platform
