#include "tests/support/gl_context.h"

#include "tests/support/x_server.h"

#include <GL/glx.h>

#include <stdexcept>

namespace testsupport {
namespace {

// One connection for the whole test program, never closed: closing the last one unloads the GL
// driver, and the leak checker could then no longer name the driver's own caches.
Display* sharedDisplay() {
    static Display* display = XOpenDisplay(requireXServer().c_str());
    return display;
}

}  // namespace

struct OffscreenGlContext::Handles {
    Display* display = nullptr;
    GLXPbuffer pbuffer = 0;
    GLXContext context = nullptr;
};

OffscreenGlContext::OffscreenGlContext(int width, int height) : handles_(std::make_unique<Handles>()) {
    handles_->display = sharedDisplay();
    if (!handles_->display) throw std::runtime_error("cannot open " + requireXServer());
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                              GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                              GLX_DEPTH_SIZE, 16, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(handles_->display, DefaultScreen(handles_->display),
                                             attributes, &count);
    if (!configs || count == 0) throw std::runtime_error("no pbuffer GL config");
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    handles_->pbuffer = glXCreatePbuffer(handles_->display, configs[0], pbufferAttributes);
    handles_->context = glXCreateNewContext(handles_->display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    if (!handles_->context ||
        !glXMakeContextCurrent(handles_->display, handles_->pbuffer, handles_->pbuffer, handles_->context)) {
        throw std::runtime_error("cannot make a GL context current");
    }
}

OffscreenGlContext::~OffscreenGlContext() {
    glXMakeContextCurrent(handles_->display, None, None, nullptr);
    glXDestroyContext(handles_->display, handles_->context);
    glXDestroyPbuffer(handles_->display, handles_->pbuffer);
}

}  // namespace testsupport
