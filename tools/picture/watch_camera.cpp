/*
 * Drives the screensaver's own runtime off screen. The constructor fills the process-wide
 * runtimeState from the options, loads the model, starts a private Xvfb and opens a window and GL
 * context on it; at the first failure it records an error and stops. pictureAt then draws every
 * frame from the last one reached up to the one asked for, advancing the hands' clock by a
 * sixtieth of a second per drawn frame. It then reads the back buffer into a top-row-first RGBA
 * picture. The destructor releases the font, context, surface, window and model in the reverse of
 * the order they were created.
 */
#include "tools/picture/watch_camera.h"

#include "platform/gl_context.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/hand_clock.h"
#include "saver/runtime/run_frame.h"
#include "saver/runtime/runtime_state.h"
#include "tools/picture/private_x_server.h"

#include <GL/gl.h>

#include <cstring>

namespace {

constexpr const char* className = "QuillombPicture";
constexpr const char* modelResourceType = "WATCHMODELS";
// These are the resource ids of the two built-in models, indexed by watchType, which option
// parsing limits to 0 or 1.
constexpr uint32_t modelResourceIds[] = {129, 132};
// The rate the scene is drawn at on a usual display; the hands' clock moves on by one such
// frame's time from each drawn frame to the next.
constexpr int64_t drawnFramesPerSecond = 60;
constexpr int64_t millisecondsPerSecond = 1000;
constexpr uint8_t opaque = 255;

// A --model-file is read from disk; otherwise the model bytes come from the program's own
// resources. The result is false when the resource is missing or the model fails to load.
bool loadModel(const PictureOptions& options, MS3DModel& model) {
    if (!options.modelFile.empty()) return model.load(options.modelFile.c_str(), nullptr, 0);
    const platform::ResourceEntry* resource =
        platform::findResource(nullptr, modelResourceType, modelResourceIds[options.watchType]);
    if (!resource) return false;
    const void* bytes = platform::lockResource(platform::loadResource(nullptr, resource));
    return model.load(nullptr, bytes, platform::resourceSize(nullptr, resource));
}

void configureRun(const PictureOptions& options, RuntimeState& state) {
    Settings& settings = state.settingsRecord;
    // A dataDir longer than pathToData is cut to fit.
    std::strncpy(settings.pathToData, options.dataDir.c_str(), sizeof settings.pathToData - 1);
    settings.WatchType = options.watchType;
    settings.isReflected = options.reflected ? 1 : 0;
    settings.isAnimated = options.animated ? 1 : 0;
    settings.RotationType = options.motionType;
    settings.setDrawMode(options.drawMode);
    // Every run pulses in size and drifts along the diagonal.
    state.motion.setMotionType(static_cast<uint8_t>(options.motionType));
    state.motion.setMotionSpeed(options.speed);
    state.motion.setScaleMode(WatchMotion::Pulse);
    state.motion.setDriftMode(WatchMotion::DriftDiagonal);
}

ClockReading clockAtFrame(int64_t startWallMs, long frame) {
    // This gives a drawn frame's time at 60 frames a second, in whole milliseconds rounded down:
    // frame 90 is 90 × 1000 / 60 = 1500 ms. Multiplying before dividing keeps the error from
    // building up, so frame 1 is 16 ms and frame 3 is exactly 50 ms.
    const int64_t elapsedMs = int64_t(frame) * millisecondsPerSecond / drawnFramesPerSecond;
    return ClockReading{elapsedMs, startWallMs + elapsedMs};
}

}  // namespace

// Members are built in declaration order, so the server starts, and DISPLAY names it, before the
// constructor body opens any window.
struct WatchCamera::Handles {
    PrivateXServer server;
    platform::WindowHandle window = nullptr;
    platform::DrawSurface surface = nullptr;
    platform::GlContext context = nullptr;
    int width, height;
    int64_t startWallMs = 0;
    long nextFrame = 0;
    std::string error;

    Handles(int w, int h) : server(w, h), width(w), height(h) {}
};

WatchCamera::WatchCamera(const PictureOptions& options)
    : handles_(std::make_unique<Handles>(options.width, options.height)) {
    Handles& h = *handles_;
    RuntimeState& state = runtimeState();
    configureRun(options, state);
    state.model = std::make_unique<MS3DModel>();
    state.model->textureDirectory = options.dataDir;
    // Each failure stores its message and returns early. The destructor then frees only the
    // handles that are non-null.
    if (!loadModel(options, *state.model)) {
        h.error = "cannot load the watch model";
        return;
    }
    if (!h.server.running()) {
        h.error = "cannot start Xvfb";
        return;
    }
    platform::WindowRequest request;
    request.className = className;
    request.title = "quillomb-picture";
    request.width = options.width;
    request.height = options.height;
    if (!platform::registerWindowClass(className, platform::defaultWindowProcedure) ||
        !(h.window = platform::createWindow(request)) || !(h.surface = platform::getDrawSurface(h.window))) {
        h.error = "cannot open a window";
        return;
    }
    const platform::PixelFormat format = platform::choosePixelFormat(h.surface, request.pixelFormat);
    // A pixel format of 0 means no suitable format was found.
    if (format == 0 || !platform::setPixelFormat(h.surface, format) ||
        !(h.context = platform::createGlContext(h.surface)) || !platform::makeCurrent(h.surface, h.context)) {
        h.error = "no GL context";
        return;
    }
    platform::showWindow(h.window);
    // These GL set-up calls come after makeCurrent, once a context is current on this thread.
    resizeScene(options.width, options.height);
    setupGlState();
    // The font is built only after a context exists, and the destructor releases it before
    // deleting that context.
    state.dateFont = std::make_unique<OutlineFont>();
    state.dateFont->buildFont();

    std::tm local = options.localTime;
    // Setting tm_isdst to -1 lets mktime decide whether daylight saving applies on that date, so
    // the time given is read as local wall time.
    local.tm_isdst = -1;
    h.startWallMs = int64_t(std::mktime(&local)) * millisecondsPerSecond;
    // The clock is set for frame 0 before anything is drawn.
    sampleClock(state, clockAtFrame(h.startWallMs, 0));
}

WatchCamera::~WatchCamera() {
    Handles& h = *handles_;
    RuntimeState& state = runtimeState();
    if (h.context) {
        state.dateFont.reset();
        platform::makeCurrent(nullptr, nullptr);
        platform::deleteGlContext(h.context);
    }
    if (h.surface) platform::releaseDrawSurface(h.surface);
    if (h.window) platform::destroyWindow(h.window);
    // The model is released last, after all the GL objects are gone.
    state.model.reset();
}

bool WatchCamera::ready(std::string& error) const {
    error = handles_->error;
    return error.empty();
}

RgbaPicture WatchCamera::pictureAt(long frame) {
    Handles& h = *handles_;
    RuntimeState& state = runtimeState();
    // Frames before the one wanted move the scene on as the screensaver's would, but only one
    // pixel of them is filled.
    glScissor(0, 0, 1, 1);
    // Frames are drawn in order starting at nextFrame, so asking for 10 and then 12 draws frames 0
    // to 10, then only 11 and 12.
    for (; h.nextFrame <= frame; ++h.nextFrame) {
        if (h.nextFrame == frame) glDisable(GL_SCISSOR_TEST);
        else glEnable(GL_SCISSOR_TEST);
        advanceHands(state, clockAtFrame(h.startWallMs, h.nextFrame));
        drawRunFrame(state);
    }
    // glFinish waits until all drawing has completed before the pixels are read.
    glFinish();

    RgbaPicture picture{h.width, h.height, std::vector<uint8_t>(size_t(h.width) * h.height * 4)};
    std::vector<uint8_t> rows(picture.rgba.size());
    // An alignment of 1 packs rows tightly at width × 4 bytes, which matches rowBytes for any
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, h.width, h.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t rowBytes = size_t(h.width) * 4;
    for (int y = 0; y < h.height; ++y) {
        // GL returns rows bottom first, so row height−1−y is copied to row y. At a height of 1080,
        // picture row 0 takes GL row 1079.
        std::memcpy(&picture.rgba[size_t(y) * rowBytes], &rows[size_t(h.height - 1 - y) * rowBytes], rowBytes);
    }
    // Alpha is forced to 255, so the PNG is opaque whatever alpha the framebuffer held.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = opaque;
    return picture;
}
