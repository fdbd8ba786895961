/*
 * Gives tests a current GL context by walking the platform layer in order: make sure the X server
 * is running, register the window class once, create a window, get its draw surface, choose and
 * set a pixel format, then create the context and make it current. Each failed step throws. The
 * pimpl Handles keeps the window, surface and context so the destructor can release them in
 * reverse order.
 */
#include "tests/support/gl_context.h"

#include "platform/gl_context.h"
#include "platform/window.h"
#include "tests/support/x_server.h"

#include <stdexcept>

namespace testsupport {
namespace {

constexpr const char* className = "TestGl";

void registerClassOnce() {
    // The function-local static performs the registration only on the first call in the process.
    // Later calls reuse its result, so a failed registration throws every time.
    static bool registered = platform::registerWindowClass(className, platform::defaultWindowProcedure);
    if (!registered) throw std::runtime_error("cannot register the test window class");
}

}  // namespace

struct OffscreenGlContext::Handles {
    platform::WindowHandle window = nullptr;
    platform::DrawSurface surface = nullptr;
    platform::GlContext context = nullptr;
};

OffscreenGlContext::OffscreenGlContext(int width, int height) : handles_(std::make_unique<Handles>()) {
    requireXServer();
    registerClassOnce();
    platform::WindowRequest request;
    request.className = className;
    request.title = "test GL";
    request.width = width;
    request.height = height;
    handles_->window = platform::createWindow(request);
    if (!handles_->window) throw std::runtime_error("cannot create a test window");
    handles_->surface = platform::getDrawSurface(handles_->window);
    platform::PixelFormat format = platform::choosePixelFormat(handles_->surface, request.pixelFormat);
    // A zero format means nothing matched the requested pixel format.
    if (format == 0 || !platform::setPixelFormat(handles_->surface, format)) {
        throw std::runtime_error("no GL visual for the test window");
    }
    handles_->context = platform::createGlContext(handles_->surface);
    if (!handles_->context || !platform::makeCurrent(handles_->surface, handles_->context)) {
        throw std::runtime_error("cannot make a GL context current");
    }
}

OffscreenGlContext::~OffscreenGlContext() {
    // The context is detached from the thread before it is deleted, and the surface is released
    // before its window is destroyed.
    platform::makeCurrent(nullptr, nullptr);
    platform::deleteGlContext(handles_->context);
    platform::releaseDrawSurface(handles_->surface);
    platform::destroyWindow(handles_->window);
}

}  // namespace testsupport
