#include "saver/runtime/gl_window.h"

#include "platform/cursor.h"
#include "platform/display_mode.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "platform/monitors.h"
#include "platform/refresh_rate.h"
#include "platform/screen_saver.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "saver/model/textures.h"
#include "saver/runtime/frame_pacing.h"
#include "saver/runtime/monitor_views.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/window_proc.h"
#include "saver/scene/scene_view.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

const char* const windowClassName = "OpenGL";
constexpr int depthBufferBits = 16;

// Filled at the first call only; a run opens one window.
platform::PixelFormatRequest pixelFormatRequest;
bool pixelFormatFilled = false;

void showError(const char* text) {
    platform::showMessageBox(text, "ERROR", platform::MessageIcon::Warning);
}

void showShutdownError(const char* text) {
    platform::showMessageBox(text, "SHUTDOWN ERROR", platform::MessageIcon::Information);
}

bool failAfterClosing(const char* text) {
    closeGlWindow();
    showError(text);
    return false;
}

// The full-screen request; on refusal the user may take a window instead. False: no run.
bool enterFullscreen(RuntimeState& state, int width, int height, int bits) {
    if (platform::changeDisplayMode(width, height, bits)) {
        platform::showCursor(false);
        platform::suspendScreenSaver(true);
        return true;
    }
    const platform::MessageAnswer answer = platform::showMessageBox(
        "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", "ERROR",
        platform::MessageIcon::Warning, platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes) {
        state.fullscreen = false;
        return true;
    }
    platform::showMessageBox("Program Will Now Close.", "ERROR", platform::MessageIcon::Error);
    return false;
}

// The full-screen and the whole-screen runs draw over every monitor, one watch on each.
bool coversDesktop(const RuntimeState& state) {
    return (state.runMode == RunMode::Saver && state.fullscreen) || state.runMode == RunMode::Direct;
}

void fillPixelFormat(int bits) {
    if (pixelFormatFilled) return;
    pixelFormatRequest = platform::PixelFormatRequest{bits, depthBufferBits, true};
    pixelFormatFilled = true;
}

// Saver: a top-level window at (0, 0); X puts a window manager's frame outside the window,
// so its inside is exactly width × height. Preview with a parent: a child filling the
// parent's inside, whose size then stands for width and height. Otherwise no window.
bool createRunWindow(RuntimeState& state, const char* title, int& width, int& height) {
    platform::WindowRequest request;
    request.className = windowClassName;
    request.title = title;
    request.pixelFormat = pixelFormatRequest;
    if (state.runMode == RunMode::Saver) {
        request.style = state.fullscreen ? platform::WindowStyle::FullScreen : platform::WindowStyle::Overlapped;
    } else if (state.runMode == RunMode::Preview && state.previewParent != 0) {
        if (!platform::clientSize(state.previewParent, width, height)) return false;
        request.style = platform::WindowStyle::Child;
        request.parent = state.previewParent;
    } else {
        return true;
    }
    // A preview takes its parent's size once the GL's limits are known.
    const bool child = request.style == platform::WindowStyle::Child;
    request.width = child ? 1 : width;
    request.height = child ? 1 : height;
    state.hWnd = platform::createWindow(request);
    return state.hWnd != nullptr;
}

// The device context, pixel format and rendering context, each failure with its own text.
bool makeGlContext(RuntimeState& state) {
    state.hDC = platform::getDrawSurface(state.hWnd);
    if (!state.hDC) return failAfterClosing("Can't Create A OpenGL Device Context.");
    const platform::PixelFormat format = platform::choosePixelFormat(state.hDC, pixelFormatRequest);
    if (format == 0) return failAfterClosing("Can't Find A Suitable PixelFormat.");
    if (!platform::setPixelFormat(state.hDC, format)) return failAfterClosing("Can't Set The PixelFormat.");
    state.hRC = platform::createGlContext(state.hDC);
    if (!state.hRC) return failAfterClosing("Can't Create A GL Rendering Context.");
    if (!platform::makeCurrent(state.hDC, state.hRC)) return failAfterClosing("Can't Activate The OpenGL Rendering Context.");
    return true;
}

// Beyond the GL's viewport and texture limits a driver draws into buffers it cannot address
// (llvmpipe crashes in the first frame of a 32767-square preview, even after shrinking it): a
// preview window is made small, and takes its size only once the limits are known. The driver
// learns the new size when the context is bound again.
void fitWindowToGlLimits(RuntimeState& state, int& width, int& height) {
    GLint viewportLimit[2] = {0, 0};
    GLint textureLimit = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportLimit);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
    const int maxWidth = std::min(viewportLimit[0], textureLimit), maxHeight = std::min(viewportLimit[1], textureLimit);
    if (!state.hWnd || maxWidth <= 0 || maxHeight <= 0) return;
    width = std::min(width, maxWidth);
    height = std::min(height, maxHeight);
    platform::sizeWindowWithin(state.hWnd, width, height, maxWidth, maxHeight);
    platform::makeCurrent(nullptr, nullptr);
    platform::makeCurrent(state.hDC, state.hRC);
}

}  // namespace

bool openGlWindow(const char* title, int width, int height, int bits) {
    RuntimeState& state = runtimeState();
    if (!platform::registerWindowClass(windowClassName, saverWindowProc)) {
        showError("Failed To Register The Window Class.");
        return false;
    }
    if (state.fullscreen && !enterFullscreen(state, width, height, bits)) return false;
    const platform::DesktopLayout desktop = platform::desktopLayout();
    if (coversDesktop(state) && desktop.width > 0 && desktop.height > 0) {
        // The desktop as the mode left it: monitors other than the primary keep theirs.
        width = desktop.width;
        height = desktop.height;
    }

    // X fixes a window's visual when it is made, so the pixel format is known beforehand.
    fillPixelFormat(bits);
    if (!createRunWindow(state, title, width, height)) return failAfterClosing("Window Creation Error.");
    if (!makeGlContext(state)) return false;
    fitWindowToGlLimits(state, width, height);

    platform::showWindow(state.hWnd);
    // A host's window keeps the keyboard where the host put it.
    if (!state.hosted) platform::setForegroundWindow(state.hWnd);
    // One frame per retrace: by the swap where the server offers swap control, else by the
    // main loop waiting for the monitor's next period.
    const bool swapControlled = platform::setSwapInterval(state.hDC, 1);
    framePacer().setDisplayPacing(swapControlled, platform::refreshRateHz(state.hWnd));
    resizeScene(width, height);
    if (!setupGlState()) return failAfterClosing("Initialization Failed.");
    platform::setTimer(state.hWnd, handTimerId, handTimerPeriodMs);
    return true;
}

void closeGlWindow() {
    RuntimeState& state = runtimeState();
    if (state.fullscreen) {
        platform::restoreDisplayMode();
        platform::showCursor(true);
        platform::suspendScreenSaver(false);
    }
    if (state.hRC) {
        if (!platform::makeCurrent(nullptr, nullptr)) showShutdownError("Release Of DC And RC Failed.");
        if (!platform::deleteGlContext(state.hRC)) showShutdownError("Release Rendering Context Failed.");
        state.hRC = nullptr;
    }
    if (state.hDC) {
        if (!platform::releaseDrawSurface(state.hDC)) showShutdownError("Release Device Context Failed.");
        state.hDC = nullptr;
    }
    if (state.hWnd) {
        if (!platform::destroyWindow(state.hWnd)) showShutdownError("Could Not Release hWnd.");
        state.hWnd = nullptr;
    }
    if (!platform::unregisterWindowClass(windowClassName)) showShutdownError("Could Not Unregister Class.");
}

void resizeScene(int width, int height) {
    RuntimeState& state = runtimeState();
    state.views.clear();
    if (coversDesktop(state)) state.views = monitorViews(platform::desktopLayout().monitors, width, height);
    // Several views are set one by one as each frame draws them.
    applyView(state.views.size() == 1 ? state.views.front() : Viewport{0, 0, width, height});
}

bool setupGlState() {
    RuntimeState& state = runtimeState();
    // The first moment of the run with a current context: the texture pass can make textures.
    if (state.model) loadModelTextures(*state.model);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return true;
}
