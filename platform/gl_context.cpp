#include "platform/gl_context.h"

#include "platform/x_display.h"
#include "platform/x_window.h"

#include <GL/glx.h>
#include <string>
#include <vector>

namespace platform {

struct DrawSurfaceRecord {
    ::Window drawable = 0;
    VisualID visual = 0;
};

struct GlContextRecord {
    GLXContext context = nullptr;
};

namespace {

XVisualInfo* visualInfo(VisualID visual) {
    XVisualInfo pattern{};
    pattern.visualid = visual;
    int count = 0;
    return XGetVisualInfo(x11::display(), VisualIDMask, &pattern, &count);
}

int glxAttribute(XVisualInfo* info, int attribute) {
    int value = 0;
    return glXGetConfig(x11::display(), info, attribute, &value) == 0 ? value : 0;
}

bool fits(XVisualInfo* info, const PixelFormatRequest& request) {
    return glxAttribute(info, GLX_USE_GL) && glxAttribute(info, GLX_RGBA) &&
           bool(glxAttribute(info, GLX_DOUBLEBUFFER)) == request.doubleBuffer &&
           glxAttribute(info, GLX_DEPTH_SIZE) >= request.depthBits;
}

// GLX lists its extensions as one text of names separated by spaces.
bool listsExtension(const char* extensions, const std::string& name) {
    const std::string padded = " " + std::string(extensions ? extensions : "") + " ";
    return padded.find(" " + name + " ") != std::string::npos;
}

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalOther = int (*)(int);

template <typename Function>
Function glxFunction(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Whether the GL draws on a graphics processor. Mesa tells without a context; a GL that cannot
// tell is taken to be one.
bool acceleratedRenderer(Display* display, int screen) {
    if (!listsExtension(glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer")) return true;
    using QueryRendererInteger = Bool (*)(Display*, int, int, int, unsigned int*);
    const auto query = glxFunction<QueryRendererInteger>("glXQueryRendererIntegerMESA");
    constexpr int firstRenderer = 0;
    unsigned int accelerated = 1;
    if (query) query(display, screen, firstRenderer, GLX_RENDERER_ACCELERATED_MESA, &accelerated);
    return accelerated != 0;
}

}  // namespace

DrawSurface getDrawSurface(WindowHandle window) {
    Display* display = x11::display();
    if (!display) return nullptr;
    if (window) {
        if (!x11::isLive(window)) return nullptr;
        return new DrawSurfaceRecord{window->xWindow, window->visual};
    }
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, root, &attributes)) return nullptr;
    return new DrawSurfaceRecord{root, XVisualIDFromVisual(attributes.visual)};
}

bool releaseDrawSurface(DrawSurface surface) {
    Display* display = x11::display();
    // What was drawn on the whole screen stays there until someone paints over it: the
    // screen's own background goes back, and whoever draws the desktop is asked to redraw.
    if (surface && display && surface->drawable == DefaultRootWindow(display)) {
        x11::ErrorTrap trap;
        XClearArea(display, surface->drawable, 0, 0, 0, 0, True);
        trap.failed();
    }
    delete surface;
    return surface != nullptr;
}

PixelFormat choosePixelFormat(DrawSurface surface, const PixelFormatRequest& request) {
    XVisualInfo* info = visualInfo(surface->visual);
    const bool usable = info && fits(info, request);
    if (info) XFree(info);
    return usable ? surface->visual : 0;
}

bool setPixelFormat(DrawSurface surface, PixelFormat format) { return format != 0 && format == surface->visual; }

GlContext createGlContext(DrawSurface surface) {
    XVisualInfo* info = visualInfo(surface->visual);
    if (!info) return nullptr;
    x11::ErrorTrap trap;
    GLXContext context = glXCreateContext(x11::display(), info, nullptr, True);
    XFree(info);
    if (trap.failed() || !context) return nullptr;
    return new GlContextRecord{context};
}

bool makeCurrent(DrawSurface surface, GlContext context) {
    Display* display = x11::display();
    if (!display) return false;
    x11::ErrorTrap trap;
    const bool made = glXMakeCurrent(display, surface ? surface->drawable : None, context ? context->context : nullptr);
    return made && !trap.failed();
}

bool deleteGlContext(GlContext context) {
    if (!context || !x11::display()) return false;
    x11::ErrorTrap trap;
    glXDestroyContext(x11::display(), context->context);
    delete context;
    return !trap.failed();
}

void swapBuffers(DrawSurface surface) {
    if (surface) glXSwapBuffers(x11::display(), surface->drawable);
}

bool setSwapInterval(DrawSurface surface, int interval) {
    Display* display = x11::display();
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // Asking for a swap interval where the extension is not listed crashes some servers (Xvfb).
    if (listsExtension(extensions, "GLX_EXT_swap_control")) {
        if (auto swapInterval = glxFunction<SwapIntervalExt>("glXSwapIntervalEXT")) {
            swapInterval(display, surface->drawable, interval);
            return true;
        }
    }
    struct SwapControl {
        const char* extension;
        const char* function;
    };
    for (const SwapControl control : {SwapControl{"GLX_MESA_swap_control", "glXSwapIntervalMESA"},
                                      SwapControl{"GLX_SGI_swap_control", "glXSwapIntervalSGI"}}) {
        if (!listsExtension(extensions, control.extension)) continue;
        if (auto swapInterval = glxFunction<SwapIntervalOther>(control.function)) return swapInterval(interval) == 0;
    }
    return false;
}

namespace x11 {

XVisualInfo* chooseGlVisual(const PixelFormatRequest& request) {
    Display* connection = display();
    constexpr int sixteenBitColour = 16;
    const bool highColour = request.colourBits > sixteenBitColour;
    // Sizes are minimums: a 16-bit request on a 24-bit server gets the 8/8/8 visual.
    const int red = highColour ? 8 : 5, green = highColour ? 8 : 6, blue = highColour ? 8 : 5;
    std::vector<int> attributes{GLX_RGBA,      GLX_RED_SIZE, red,  GLX_GREEN_SIZE, green,
                                GLX_BLUE_SIZE, blue,         GLX_DEPTH_SIZE, request.depthBits};
    if (request.doubleBuffer) attributes.push_back(GLX_DOUBLEBUFFER);
    const int screen = DefaultScreen(connection);
    // On a graphics processor four samples a pixel cost little and keep thin marks and the
    // outline of a tilted watch whole lines instead of dashes; a software GL would spend about
    // three times a frame's processor time on them, so it draws single-sampled.
    if (acceleratedRenderer(connection, screen)) {
        constexpr int samples = 4;
        std::vector<int> multisampled = attributes;
        multisampled.insert(multisampled.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples, int(None)});
        if (XVisualInfo* chosen = glXChooseVisual(connection, screen, multisampled.data())) return chosen;
    }
    attributes.push_back(int(None));
    return glXChooseVisual(connection, screen, attributes.data());
}

}  // namespace x11
}  // namespace platform
