/*
 * Turns X events into Windows-style messages on one process-wide queue and hands them out in a
 * fixed order. peekMessage reads waiting X events only when the queue is empty, and translate
 * posts the messages they make. After those comes one quit (from postQuitMessage, or once for a
 * termination signal), then one due timer. waitForMessage sleeps in ppoll on the X connection and
 * the termination descriptor until the earliest timer or the deadline. dispatchMessage then calls
 * the window procedure.
 */
#include "platform/message_queue.h"

#include "platform/clock.h"
#include "platform/termination.h"
#include "platform/timer.h"
#include "platform/virtual_keys.h"
#include "platform/x_display.h"
#include "platform/x_window.h"

#include <algorithm>
#include <deque>
#include <poll.h>

namespace platform {
namespace {

std::deque<Message> queuedMessages;
// The quit request is a flag, not a queue entry, so it comes after every queued message. A second
// postQuitMessage before it is taken only replaces the exit code.
bool quitPosted = false;
int quitExitCode = 0;
// Set once the signal has become a quit, so a request that stays set gives one Quit and stops
// waking the wait.
bool terminationAnswered = false;

constexpr uintptr_t notMinimised = 0;
constexpr uintptr_t minimised = 1;

void translateKey(const XKeyEvent& event) {
    WindowHandle window = x11::windowWithXId(event.window);
    if (!window) return;
    // XLookupKeysym takes a non-const pointer. Index 0 is the unshifted symbol, so Shift+A and A
    // give the same code.
    XKeyEvent unshifted = event;
    const uint8_t code = virtualKeyFromKeysym(XLookupKeysym(&unshifted, 0));
    const bool altHeld = event.state & Mod1Mask;
    // Alt+F4 pressed gives SystemKeyDown with F4's code and altHeldBit in lParam.
    const bool systemKey = altHeld || code == vk::menu || code == vk::f10;
    const bool down = event.type == KeyPress;
    const MessageKind kind = systemKey ? (down ? MessageKind::SystemKeyDown : MessageKind::SystemKeyUp)
                                       : (down ? MessageKind::KeyDown : MessageKind::KeyUp);
    postMessage(window, kind, code, altHeld ? altHeldBit : 0);
}

void translateConfigure(const XConfigureEvent& event) {
    // A configure of the window one of ours lives in resizes that child and posts nothing.
    if (WindowHandle child = x11::windowWithParent(event.window)) {
        x11::followParentSize(child, event.width, event.height);
        return;
    }
    WindowHandle window = x11::windowWithXId(event.window);
    // Moves that keep the size post nothing. 800×600 gives lParam 800 | 600<<16 = 0x02580320.
    if (!window || (window->width == event.width && window->height == event.height)) return;
    window->width = event.width;
    window->height = event.height;
    postMessage(window, MessageKind::Size, 0, intptr_t(makeLong(uint32_t(event.width), uint32_t(event.height))));
}

// Our window, or the window it lives in, went away without us: the run cannot go on.
void translateDestroy(const XDestroyWindowEvent& event) {
    WindowHandle window = x11::windowWithXId(event.window);
    if (!window) window = x11::windowWithParent(event.window);
    // `gone` makes later destroy notices for the window or its parent post no second Close.
    if (!window || window->gone) return;
    window->gone = true;
    postMessage(window, MessageKind::Close);
}

void translateClientMessage(const XClientMessageEvent& event) {
    WindowHandle window = x11::windowWithXId(event.window);
    Display* display = x11::display();
    // Only WM_DELETE_WINDOW sent under WM_PROTOCOLS becomes Close; other client messages are
    // dropped.
    if (window && event.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
        Atom(event.data.l[0]) == XInternAtom(display, "WM_DELETE_WINDOW", False)) {
        postMessage(window, MessageKind::Close);
    }
}

void translateMapping(const XEvent& event) {
    WindowHandle window = x11::windowWithXId(event.xany.window);
    if (!window) return;
    const bool shown = event.type == MapNotify;
    // Map gives active and not minimised; Unmap gives makeLong(0, 1) = 0x10000.
    postMessage(window, MessageKind::Activate,
                makeLong(uint32_t(shown ? activeState::active : activeState::inactive), uint32_t(shown ? notMinimised : minimised)));
}

void translate(const XEvent& event) {
    switch (event.type) {
    case KeyPress:
    case KeyRelease: translateKey(event.xkey); break;
    case ConfigureNotify: translateConfigure(event.xconfigure); break;
    case DestroyNotify: translateDestroy(event.xdestroywindow); break;
    case ClientMessage: translateClientMessage(event.xclient); break;
    case MapNotify:
    case UnmapNotify: translateMapping(event); break;
    default: break;
    }
}

void readWindowSystemEvents() {
    Display* display = x11::display();
    if (!display) return;
    // Draining Xlib's buffer matters: events already read from the socket would not wake ppoll.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        translate(event);
    }
}

bool messageWaiting() {
    Display* display = x11::display();
    // Timers are left out here; wakeTimeNs makes the wait's timeout end when one falls due.
    return !queuedMessages.empty() || quitPosted || (terminationRequested() && !terminationAnswered) ||
           (display && XEventsQueued(display, QueuedAfterFlush) > 0);
}

int64_t wakeTimeNs(int64_t deadlineNs) {
    constexpr int64_t nanosecondsPerMillisecond = 1000000;
    const auto timerDueMs = nextTimerDueMs();
    // With a deadline of 5,000,000,000 ns and a timer due at 4,200 ms, the wake is at
    // 4,200,000,000 ns.
    return timerDueMs ? std::min(deadlineNs, *timerDueMs * nanosecondsPerMillisecond) : deadlineNs;
}

timespec timeUntil(int64_t wakeNs) {
    constexpr int64_t nanosecondsPerSecond = 1000000000;
    // A wake time already past clamps to 0, so ppoll returns at once. 1,500,000,000 ns left gives
    // {1 s, 500,000,000 ns}.
    const int64_t remainingNs = std::max<int64_t>(0, wakeNs - monotonicNanoseconds());
    return timespec{time_t(remainingNs / nanosecondsPerSecond), long(remainingNs % nanosecondsPerSecond)};
}

}  // namespace

void waitForMessage(int64_t deadlineNs) {
    if (messageWaiting()) return;
    Display* display = x11::display();
    // A termination signal makes its descriptor readable, so one arriving at any moment, also
    // between the test above and the wait, ends the wait. -1: not watched (no server, no signals).
    pollfd watched[] = {{display ? ConnectionNumber(display) : -1, POLLIN, 0}, {terminationDescriptor(), POLLIN, 0}};
    const timespec timeout = timeUntil(wakeTimeNs(deadlineNs));
    // A descriptor of -1 is ignored by ppoll. The result is not checked: callers peek afterwards,
    // so a timeout, an event or an interrupt all lead to the same next step.
    ppoll(watched, 2, &timeout, nullptr);
}

bool peekMessage(Message& message) {
    // New X events are read only when the queue is empty, so posted messages stay ahead of them.
    if (queuedMessages.empty()) readWindowSystemEvents();
    if (!queuedMessages.empty()) {
        message = queuedMessages.front();
        queuedMessages.pop_front();
        return true;
    }
    if (terminationRequested() && !terminationAnswered) {
        terminationAnswered = true;
        // Exit code 0 for a termination signal; it is taken by the quit branch just below.
        postQuitMessage(0);
    }
    if (quitPosted) {
        quitPosted = false;
        message = Message{nullptr, MessageKind::Quit, uintptr_t(quitExitCode), 0};
        return true;
    }
    // At most one due timer per call.
    if (auto timer = takeDueTimer(monotonicMilliseconds())) {
        message = *timer;
        return true;
    }
    return false;
}

intptr_t dispatchMessage(const Message& message) {
    // Guards against messages queued for a window that has since been destroyed.
    if (!x11::isLive(message.window)) return 0;
    return message.window->procedure(message.window, message.kind, message.wParam, message.lParam);
}

void postMessage(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    queuedMessages.push_back(Message{window, kind, wParam, lParam});
}

void postQuitMessage(int exitCode) {
    quitPosted = true;
    quitExitCode = exitCode;
}

namespace x11 {

void dropQueuedMessages(WindowHandle window) {
    // Erase-remove drops every message for that window and keeps the rest in their order.
    queuedMessages.erase(std::remove_if(queuedMessages.begin(), queuedMessages.end(),
                                        [window](const Message& message) { return message.window == window; }),
                         queuedMessages.end());
}

}  // namespace x11
}  // namespace platform
