#include "platform/message_queue.h"

#include "platform/clock.h"
#include "platform/win32/win32_window.h"

namespace platform {
namespace {

struct KindMessage {
    MessageKind kind;
    UINT message;
};

constexpr KindMessage kindMessages[] = {
    {MessageKind::Size, WM_SIZE},
    {MessageKind::Activate, WM_ACTIVATE},
    {MessageKind::Close, WM_CLOSE},
    {MessageKind::KeyDown, WM_KEYDOWN},
    {MessageKind::KeyUp, WM_KEYUP},
    {MessageKind::SystemKeyDown, WM_SYSKEYDOWN},
    {MessageKind::SystemKeyUp, WM_SYSKEYUP},
    {MessageKind::SystemCommand, WM_SYSCOMMAND},
    {MessageKind::Timer, WM_TIMER},
    {MessageKind::Quit, WM_QUIT},
};

}  // namespace

namespace win32 {

UINT windowMessage(MessageKind kind) {
    for (const KindMessage& entry : kindMessages) {
        if (entry.kind == kind) return entry.message;
    }
    return WM_NULL;
}

bool messageKind(UINT message, MessageKind& kind) {
    for (const KindMessage& entry : kindMessages) {
        if (entry.message == message) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

}  // namespace win32

// The system routes each message to its window's procedure itself, so every message but the quit
// request is translated and dispatched here as it is taken; the quit request comes back.
bool peekMessage(Message& message) {
    MSG taken;
    while (PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE)) {
        if (taken.message == WM_QUIT) {
            message = Message{nullptr, MessageKind::Quit, taken.wParam, 0};
            return true;
        }
        TranslateMessage(&taken);
        DispatchMessageA(&taken);
    }
    return false;
}

void waitForMessage(int64_t deadlineNs) {
    constexpr int64_t nanosecondsPerMillisecond = 1000000;
    const int64_t waitNs = deadlineNs - monotonicNanoseconds();
    if (waitNs <= 0) return;
    // Rounded up, so that the wait never ends just before the deadline.
    const DWORD waitMs = DWORD((waitNs + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_ALLINPUT);
}

intptr_t dispatchMessage(const Message& message) {
    WindowHandle window = message.window;
    if (!window || window->gone) return 0;
    return window->procedure(window, message.kind, message.wParam, message.lParam);
}

void postMessage(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    PostMessageA(win32::windowHandle(window), win32::windowMessage(kind), wParam, lParam);
}

void postQuitMessage(int exitCode) { PostQuitMessage(exitCode); }

}  // namespace platform
