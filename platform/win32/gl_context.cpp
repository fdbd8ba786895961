/*
 * Wraps WGL. A draw surface pairs a window with a device context taken from it, and GL contexts
 * are HGLRC handles cast to GlContext. The expected order is getDrawSurface, choosePixelFormat,
 * setPixelFormat, createGlContext, then makeCurrent. The shared pixelFormat descriptor links the
 * two pixel-format calls. releaseDrawSurface frees the record that getDrawSurface allocated.
 */
#include "platform/gl_context.h"

#include "platform/win32/win32_window.h"

namespace platform {

struct DrawSurfaceRecord {
    WindowHandle window;  // null for the whole screen
    HDC dc;
};

namespace {

constexpr BYTE pixelFormatSize = sizeof(PIXELFORMATDESCRIPTOR);  // 40 bytes

// Filled by choosePixelFormat and handed to setPixelFormat, as the system asks.
PIXELFORMATDESCRIPTOR pixelFormat{};

HGLRC renderingContext(GlContext context) { return reinterpret_cast<HGLRC>(context); }

}  // namespace

DrawSurface getDrawSurface(WindowHandle window) {
    HDC dc = GetDC(win32::windowHandle(window));
    if (!dc) return nullptr;
    // Heap-allocated here, and freed only by releaseDrawSurface.
    return new DrawSurfaceRecord{window, dc};
}

// A window that the system already destroyed took its device context with it.
bool releaseDrawSurface(DrawSurface surface) {
    if (!surface) return false;
    bool released = (surface->window && surface->window->gone) ||
                    ReleaseDC(win32::windowHandle(surface->window), surface->dc) != 0;
    // The record is freed even when ReleaseDC fails.
    delete surface;
    return released;
}

PixelFormat choosePixelFormat(DrawSurface surface, const PixelFormatRequest& request) {
    // Reset on every call, so nothing from an earlier request carries over; fields left unset,
    // such as stencil bits, ask for none.
    pixelFormat = PIXELFORMATDESCRIPTOR{};
    pixelFormat.nSize = pixelFormatSize;
    pixelFormat.nVersion = 1;
    pixelFormat.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (request.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    pixelFormat.iPixelType = PFD_TYPE_RGBA;
    pixelFormat.cColorBits = BYTE(request.colourBits);
    pixelFormat.cDepthBits = BYTE(request.depthBits);
    pixelFormat.iLayerType = PFD_MAIN_PLANE;
    // The system gives the index of its closest match, or 0 when none fits; 0 is also returned for
    // a null surface.
    return surface ? PixelFormat(ChoosePixelFormat(surface->dc, &pixelFormat)) : 0;
}

bool setPixelFormat(DrawSurface surface, PixelFormat format) {
    // Uses the descriptor from the last choosePixelFormat call, so that call must come first.
    return surface && SetPixelFormat(surface->dc, int(format), &pixelFormat);
}

GlContext createGlContext(DrawSurface surface) {
    return surface ? reinterpret_cast<GlContext>(wglCreateContext(surface->dc)) : nullptr;
}

bool makeCurrent(DrawSurface surface, GlContext context) {
    // A null surface with a null context makes no context current on this thread.
    return wglMakeCurrent(surface ? surface->dc : nullptr, renderingContext(context));
}

bool deleteGlContext(GlContext context) { return wglDeleteContext(renderingContext(context)); }

void swapBuffers(DrawSurface surface) {
    if (surface) SwapBuffers(surface->dc);
}

bool setSwapInterval(DrawSurface, int interval) {
    using SwapIntervalFunction = BOOL(WINAPI*)(int);
    // Looked up on every call, and found only with a current context that offers the extension;
    // otherwise the result is false.
    auto setInterval = reinterpret_cast<SwapIntervalFunction>(
        reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    return setInterval && setInterval(interval);
}

}  // namespace platform
