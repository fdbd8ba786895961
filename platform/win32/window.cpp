#include "platform/window.h"

#include "platform/win32/win32_window.h"

#include <map>

namespace platform {
namespace {

std::map<std::string, WindowProcedure> windowClasses;

constexpr DWORD clipping = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

struct WindowStyles {
    DWORD extended;
    DWORD style;
};

WindowStyles stylesFor(WindowStyle style) {
    switch (style) {
    case WindowStyle::FullScreen: return {WS_EX_APPWINDOW, WS_POPUP | clipping};
    case WindowStyle::Overlapped: return {WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, WS_OVERLAPPEDWINDOW | clipping};
    case WindowStyle::Child: return {0, WS_CHILD | WS_VISIBLE};
    }
    return {0, 0};
}

WindowRecord* recordOf(HWND hwnd) { return reinterpret_cast<WindowRecord*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Every window of a registered class: the record comes with creation, messages that have a
// kind go to the class's procedure, the rest to the system's default handling.
LRESULT CALLBACK classWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* record = static_cast<WindowRecord*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        record->hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    }
    WindowRecord* record = recordOf(hwnd);
    MessageKind kind;
    if (record && win32::messageKind(message, kind)) return record->procedure(record, kind, wParam, lParam);
    if (record && message == WM_DESTROY && !record->gone) {
        // Destroyed without us (the preview pane's window went away): the run cannot go on.
        record->gone = true;
        record->procedure(record, MessageKind::Close, 0, 0);
    }
    if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

namespace win32 {

HWND windowHandle(WindowHandle window) { return window ? window->hwnd : nullptr; }

}  // namespace win32

bool registerWindowClass(const std::string& className, WindowProcedure procedure) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = classWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassA(&windowClass)) return false;
    windowClasses[className] = procedure;
    return true;
}

bool unregisterWindowClass(const std::string& className) {
    windowClasses.erase(className);
    return UnregisterClassA(className.c_str(), GetModuleHandleA(nullptr));
}

// The request's size is the client area's; the window grows around it for its frame (a child
// without a border keeps its size).
WindowHandle createWindow(const WindowRequest& request) {
    auto found = windowClasses.find(request.className);
    if (found == windowClasses.end()) return nullptr;
    const WindowStyles styles = stylesFor(request.style);
    RECT rect{request.x, request.y, request.x + request.width, request.y + request.height};
    HWND parent = nullptr;
    if (request.style == WindowStyle::FullScreen) {
        // Desktop coordinates start at the virtual screen's corner, left of or above the primary
        // monitor when another monitor lies there.
        OffsetRect(&rect, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN));
    }
    if (request.style == WindowStyle::Child) {
        parent = reinterpret_cast<HWND>(uintptr_t(request.parent));
        AdjustWindowRect(&rect, styles.style, FALSE);
    } else {
        AdjustWindowRectEx(&rect, styles.style, FALSE, styles.extended);
    }
    auto* record = new WindowRecord{nullptr, found->second, false};
    HWND hwnd = CreateWindowExA(styles.extended, request.className.c_str(), request.title.c_str(), styles.style,
                                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                GetModuleHandleA(nullptr), record);
    if (!hwnd) {
        delete record;
        return nullptr;
    }
    return record;
}

// A window that the system is taking down with its parent may still exist for a moment; it is
// destroyed here either way, so that its class can go.
bool destroyWindow(WindowHandle window) {
    if (!window) return false;
    const bool goneBefore = window->gone;
    window->gone = true;  // our own doing: no close request from it
    const bool destroyed = IsWindow(window->hwnd) ? DestroyWindow(window->hwnd) || goneBefore : goneBefore;
    delete window;
    return destroyed;
}

// A child here keeps the size it was made with, so the limit matters only now.
void sizeWindowWithin(WindowHandle window, int width, int height, int maxWidth, int maxHeight) {
    HWND hwnd = win32::windowHandle(window);
    if (!hwnd) return;
    const int clampedWidth = width < 1 ? 1 : (width > maxWidth ? maxWidth : width);
    const int clampedHeight = height < 1 ? 1 : (height > maxHeight ? maxHeight : height);
    SetWindowPos(hwnd, nullptr, 0, 0, clampedWidth, clampedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool clientSize(unsigned long windowId, int& width, int& height) {
    RECT rect{};
    if (!GetClientRect(reinterpret_cast<HWND>(uintptr_t(windowId)), &rect)) return false;
    width = rect.right;
    height = rect.bottom;
    return true;
}

void showWindow(WindowHandle window) {
    if (window) ShowWindow(window->hwnd, SW_SHOW);
}

void setForegroundWindow(WindowHandle window) {
    if (!window) return;
    SetForegroundWindow(window->hwnd);
    SetFocus(window->hwnd);
}

intptr_t sendMessage(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    return window ? SendMessageA(window->hwnd, win32::windowMessage(kind), wParam, lParam) : 0;
}

intptr_t defaultWindowProcedure(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam) {
    return window ? DefWindowProcA(window->hwnd, win32::windowMessage(kind), wParam, lParam) : 0;
}

// Message boxes are the system's own: nothing to let go of.
ModalDialogScope::ModalDialogScope() = default;
ModalDialogScope::~ModalDialogScope() = default;

}  // namespace platform
