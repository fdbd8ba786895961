#pragma once

#include "platform/message_queue.h"

#include <cstdint>
#include <string>

namespace platform {

// A window class: the procedure that receives the messages of every window made with its name.
// Registering a name twice, or unregistering one that is not registered, fails.
bool registerWindowClass(const std::string& className, WindowProcedure procedure);
bool unregisterWindowClass(const std::string& className);

enum class WindowStyle {
    FullScreen,  // borderless, above everything, keyboard held while shown
    Overlapped,  // an ordinary top-level window that the window manager decorates
    Child,       // inside `parent`, a window of any program, keeping to its size
};

// The least the window's pixels must offer for GL drawing; sizes are minimums.
struct PixelFormatRequest {
    int colourBits = 32;
    int depthBits = 16;
    bool doubleBuffer = true;
};

struct WindowRequest {
    std::string className;
    std::string title;
    WindowStyle style = WindowStyle::Overlapped;
    int x = 0, y = 0, width = 1, height = 1;
    unsigned long parent = 0;  // X window id, for WindowStyle::Child
    PixelFormatRequest pixelFormat;
};

// Null when the class is unknown, there is no X server, or the parent does not exist.
WindowHandle createWindow(const WindowRequest& request);

// Destroys the window and its timers; false for a handle that is not a live window.
bool destroyWindow(WindowHandle window);

// The inside size of any X window (for a preview parent); false when there is no such window.
bool clientSize(unsigned long xWindow, int& width, int& height);

// Gives the window width × height, kept within maxWidth × maxHeight from now on (a Child also
// when it follows its parent's size).
void sizeWindowWithin(WindowHandle window, int width, int height, int maxWidth, int maxHeight);

// Maps the window and raises it; returns once the server shows it (or gives up waiting).
void showWindow(WindowHandle window);

// Makes the window the one that gets the keyboard; a full-screen window grabs it.
void setForegroundWindow(WindowHandle window);

// Calls the window's procedure at once.
intptr_t sendMessage(WindowHandle window, MessageKind kind, uintptr_t wParam = 0, intptr_t lParam = 0);

// What happens to a message its procedure does not handle: Alt+F4 becomes the close system
// command, and the close system command becomes a Close message; the rest is ignored.
intptr_t defaultWindowProcedure(WindowHandle window, MessageKind kind, uintptr_t wParam, intptr_t lParam);

// While alive, a full-screen window lets go of the keyboard so that a dialog of another
// toolkit, shown modally meanwhile, can be answered; on leaving, it takes the keyboard back.
class ModalDialogScope {
public:
    ModalDialogScope();
    ~ModalDialogScope();
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;
};

}  // namespace platform
