/*
 * The X11 side of windows: named window classes map to procedures, and every window is a record
 * owned by windowRecords whose pointer serves as the handle. createWindow builds an X window with
 * a GL-capable visual and its own colormap. Messages do not go through the server: sendMessage
 * calls the procedure at once, and defaultWindowProcedure turns Alt+F4 into the close command,
 * that into Close, and Close into destroyWindow. A full-screen window grabs the keyboard when
 * brought forward, and ModalDialogScope lets that grab go and takes it back. Handles are checked
 * against windowRecords, so a destroyed handle is refused before it is dereferenced.
 */
#include "platform/window.h"

#include "platform/timer.h"
#include "platform/virtual_keys.h"
#include "platform/x_display.h"
#include "platform/x_window.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace platform {
namespace {

// createWindow copies the procedure into the record, so unregistering a class later leaves its
// existing windows working.
std::map<std::string, WindowProcedure> windowClasses;
// The owner of every record; a handle stays valid until destroyWindow erases its entry.
std::vector<std::unique_ptr<WindowRecord>> windowRecords;

// The server maps a window a moment after asking; focus and grabs need it on screen.
constexpr auto mapWaitStep = std::chrono::milliseconds(5);
// 200 steps of 5 ms: showWindow waits about one second at most.
constexpr int mapWaitSteps = 200;
// Another client (the host that started us) may still hold the keyboard for a moment.
constexpr auto grabRetryStep = std::chrono::milliseconds(20);
// 50 tries 20 ms apart: about one second before grabKeyboard gives up.
constexpr int grabRetries = 50;

// StructureNotifyMask brings the window's own resize and destroy events; nothing else is asked
// for.
constexpr long windowEvents = KeyPressMask | KeyReleaseMask | StructureNotifyMask;

// Sets both the plain WM_NAME and the UTF-8 _NET_WM_NAME, the second as 8-bit data of title.size()
// bytes.
void setTitle(Display* display, ::Window xWindow, const std::string& title) {
    XStoreName(display, xWindow, title.c_str());
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, xWindow, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
}

// A managed window asks to be placed where it was told and to be told of close requests.
void prepareOverlapped(Display* display, ::Window xWindow, const WindowRequest& request) {
    // With WM_DELETE_WINDOW listed, the window manager asks the client to close rather than
    // cutting its connection.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, xWindow, &deleteWindow, 1);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = request.x;
    hints.y = request.y;
    hints.width = request.width;
    hints.height = request.height;
    XSetWMNormalHints(display, xWindow, &hints);
}

::Window createXWindow(Display* display, const WindowRequest& request, WindowRecord& record) {
    const int screen = DefaultScreen(display);
    const ::Window root = RootWindow(display, screen);
    // With no matching GL visual, the screen's default visual and depth are used; both are read
    // before the XVisualInfo is freed.
    XVisualInfo* glVisual = x11::chooseGlVisual(request.pixelFormat);
    Visual* visual = glVisual ? glVisual->visual : DefaultVisual(display, screen);
    const int depth = glVisual ? glVisual->depth : DefaultDepth(display, screen);
    record.visual = XVisualIDFromVisual(visual);
    if (glVisual) XFree(glVisual);

    XSetWindowAttributes attributes{};
    // A window inside another client's window must bring its own colormap, or the server
    // refuses it when the visuals differ.
    record.colormap = XCreateColormap(display, root, visual, AllocNone);
    attributes.colormap = record.colormap;
    attributes.event_mask = windowEvents;
    // Only a full-screen window bypasses the window manager, which then neither moves nor
    // decorates it.
    attributes.override_redirect = request.style == WindowStyle::FullScreen;
    attributes.cursor = x11::currentCursor();
    // Border and background pixel come from the zeroed attributes, so neither is taken from a
    // parent of another depth.
    const unsigned long mask = CWColormap | CWEventMask | CWOverrideRedirect | CWBorderPixel | CWBackPixel | CWCursor;
    const ::Window parent = request.style == WindowStyle::Child ? request.parent : root;
    return XCreateWindow(display, parent, request.x, request.y, unsigned(std::max(1, request.width)),
                         unsigned(std::max(1, request.height)), 0, depth, InputOutput, visual, mask, &attributes);
}

// Sets keyboardGrabbed only on success; ModalDialogScope relies on that flag.
bool grabKeyboard(Display* display, WindowRecord& record) {
    for (int attempt = 0; attempt < grabRetries; ++attempt) {
        if (XGrabKeyboard(display, record.xWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
            record.keyboardGrabbed = true;
            return true;
        }
        std::this_thread::sleep_for(grabRetryStep);
    }
    return false;
}

// Returns early when the attributes cannot be read (the window is gone) or when the state is
// anything but IsUnmapped, IsUnviewable included.
void waitUntilMapped(Display* display, ::Window xWindow) {
    for (int step = 0; step < mapWaitSteps; ++step) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, xWindow, &attributes) || attributes.map_state != IsUnmapped) return;
        std::this_thread::sleep_for(mapWaitStep);
    }
}

}  // namespace

// emplace refuses an existing name, so a second registration returns false.
bool registerWindowClass(const std::string& className, WindowProcedure procedure) {
    return windowClasses.emplace(className, procedure).second;
}

bool unregisterWindowClass(const std::string& className) { return windowClasses.erase(className) == 1; }

// One trap covers every request from window creation to XSelectInput; on failure the window and
// colormap go under a second trap whose result is dropped, and the record is freed with its
// unique_ptr.
WindowHandle createWindow(const WindowRequest& request) {
    const auto windowClass = windowClasses.find(request.className);
    Display* display = x11::display();
    if (windowClass == windowClasses.end() || !display) return nullptr;

    auto record = std::make_unique<WindowRecord>();
    record->procedure = windowClass->second;
    record->style = request.style;
    record->width = request.width;
    record->height = request.height;
    x11::ErrorTrap trap;
    record->xWindow = createXWindow(display, request, *record);
    setTitle(display, record->xWindow, request.title);
    if (request.style == WindowStyle::Overlapped) prepareOverlapped(display, record->xWindow, request);
    if (request.style == WindowStyle::Child) {
        // Only so do the parent's resizes and its end reach us.
        record->parent = request.parent;
        XSelectInput(display, record->parent, StructureNotifyMask);
    }
    // For example, a parent id that no longer exists makes XCreateWindow fail, and the caller gets
    // null.
    if (trap.failed()) {
        x11::ErrorTrap cleanup;
        XDestroyWindow(display, record->xWindow);
        XFreeColormap(display, record->colormap);
        cleanup.failed();
        return nullptr;
    }
    windowRecords.push_back(std::move(record));
    return windowRecords.back().get();
}

// Timers and queued messages go first so nothing reaches a freed record; a window the server
// already destroyed is not destroyed again, but its colormap is always freed.
bool destroyWindow(WindowHandle window) {
    if (!x11::isLive(window)) return false;
    Display* display = x11::display();
    killWindowTimers(window);
    x11::dropQueuedMessages(window);
    {
        x11::ErrorTrap trap;
        if (!window->gone) XDestroyWindow(display, window->xWindow);
        XFreeColormap(display, window->colormap);
        trap.failed();
    }
    windowRecords.erase(std::find_if(windowRecords.begin(), windowRecords.end(),
                                     [window](const auto& record) { return record.get() == window; }));
    return true;
}

// Takes a raw X id rather than a handle, so it works for a window of another client; the trap
// turns a missing window into false.
bool clientSize(unsigned long xWindow, int& width, int& height) {
    Display* display = x11::display();
    if (!display || xWindow == 0) return false;
    x11::ErrorTrap trap;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, xWindow, &attributes) || trap.failed()) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// The limits are stored even for a gone window so followParentSize keeps them; std::clamp needs
// both limits to be at least 1. Example: width 2000 with maxWidth 800 gives 800, width 0 gives 1.
void sizeWindowWithin(WindowHandle window, int width, int height, int maxWidth, int maxHeight) {
    if (!x11::isLive(window)) return;
    window->maxWidth = maxWidth;
    window->maxHeight = maxHeight;
    if (window->gone) return;
    x11::ErrorTrap trap;
    XResizeWindow(x11::display(), window->xWindow, unsigned(std::clamp(width, 1, maxWidth)),
                  unsigned(std::clamp(height, 1, maxHeight)));
    trap.failed();
}

void showWindow(WindowHandle window) {
    if (!x11::isLive(window) || window->gone) return;
    Display* display = x11::display();
    XMapRaised(display, window->xWindow);
    waitUntilMapped(display, window->xWindow);
}

void setForegroundWindow(WindowHandle window) {
    if (!x11::isLive(window) || window->gone) return;
    Display* display = x11::display();
    x11::ErrorTrap trap;
    XRaiseWindow(display, window->xWindow);
    XSetInputFocus(display, window->xWindow, RevertToParent, CurrentTime);
    // Only a full-screen window grabs; the grab result is not checked and errors stay inside the
    // trap.
    if (window->style == WindowStyle::FullScreen) grabKeyboard(display, *window);
    trap.failed();
}

intptr_t sendMessage(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    if (!x11::isLive(window)) return 0;
    return window->procedure(window, kind, wParam, lParam);
}

intptr_t defaultWindowProcedure(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    // Alt+F4 (F4 with the Alt bit in lParam) is turned into the close command, which the next
    // check turns into Close.
    if (kind == MessageKind::SystemKeyDown && wParam == vk::f4 && (lParam & altHeldBit)) {
        return sendMessage(window, MessageKind::SystemCommand, systemCommand::close);
    }
    if (kind == MessageKind::SystemCommand && wParam == systemCommand::close) {
        return sendMessage(window, MessageKind::Close);
    }
    // After this the handle is no longer live.
    if (kind == MessageKind::Close) destroyWindow(window);
    return 0;
}

// keyboardGrabbed is left set so that the destructor knows which windows to grab again; the flush
// lets the release reach the server before the dialog shows.
ModalDialogScope::ModalDialogScope() {
    for (WindowHandle window : x11::liveWindows()) {
        if (window->keyboardGrabbed) {
            XUngrabKeyboard(x11::display(), CurrentTime);
            XFlush(x11::display());
        }
    }
}

// setForegroundWindow grabs again for a full-screen window and skips windows destroyed meanwhile.
ModalDialogScope::~ModalDialogScope() {
    for (WindowHandle window : x11::liveWindows()) {
        if (window->keyboardGrabbed) setForegroundWindow(window);
    }
}

namespace x11 {

// A copy, so callers may destroy windows while looping over it.
std::vector<WindowHandle> liveWindows() {
    std::vector<WindowHandle> windows;
    for (const auto& record : windowRecords) windows.push_back(record.get());
    return windows;
}

// The pointer is only compared, never dereferenced, before it is found.
bool isLive(WindowHandle window) {
    const auto windows = liveWindows();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

WindowHandle windowWithXId(::Window xWindow) {
    for (WindowHandle window : liveWindows()) {
        if (window->xWindow == xWindow) return window;
    }
    return nullptr;
}

// Returns the first window whose parent matches.
WindowHandle windowWithParent(::Window parent) {
    for (WindowHandle window : liveWindows()) {
        if (window->parent == parent) return window;
    }
    return nullptr;
}

// A limit of 0 means none; for example, a 1024 × 768 parent with limits 800 × 600 gives 800 × 600.
// The caller must pass a live window.
void followParentSize(WindowHandle window, int width, int height) {
    if (window->gone) return;
    if (window->maxWidth > 0) width = std::min(width, window->maxWidth);
    if (window->maxHeight > 0) height = std::min(height, window->maxHeight);
    x11::ErrorTrap trap;
    XResizeWindow(display(), window->xWindow, unsigned(std::max(1, width)), unsigned(std::max(1, height)));
    trap.failed();
}

}  // namespace x11
}  // namespace platform
