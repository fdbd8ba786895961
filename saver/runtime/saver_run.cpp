#include "saver/runtime/saver_run.h"

#include "platform/screen.h"
#include "platform/termination.h"
#include "saver/runtime/display_modes.h"
#include "saver/runtime/gl_window.h"
#include "saver/runtime/hand_clock.h"
#include "saver/runtime/main_loop.h"
#include "saver/runtime/run_frame.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/settings_program.h"
#include "saver/runtime/tick_sound.h"
#include "saver/runtime/watch_model_loading.h"
#include "saver/scene/outline_font.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr int configureExitCode = 1;
constexpr int failedStartExitCode = 0;
constexpr int noDisplayExitCode = 1;
constexpr const char* windowTitle = " ";
constexpr uint8_t motionScaleMode = 1;  // the same in every run
constexpr uint8_t motionDriftMode = 2;

void configureMotion(RuntimeState& state) {
    const Settings& settings = state.settingsRecord;
    state.motion.setMotionType(static_cast<uint8_t>(settings.RotationType & 0xff));
    // The stored speed is taken as unsigned: -1 reads as 4294967295.
    state.motion.setMotionSpeed(static_cast<float>(static_cast<uint32_t>(settings.Speed)));
    state.motion.setScaleMode(motionScaleMode);
    state.motion.setDriftMode(motionDriftMode);
}

// Start-up steps 10 to 13, once the GL context is current.
void prepareRun(RuntimeState& state) {
    state.dateFont = std::make_unique<OutlineFont>();
    state.dateFont->buildFont();
    startTickSound(state);
    sampleClock(state, readClocks());
    configureMotion(state);
}

// The font's display lists go while their context is still current, before the window closes.
void shutDown(RuntimeState& state) {
    stopAllSounds();
    freeResourceModule(state);
    state.dateFont.reset();
    closeGlWindow();
}

// Every run mode but Configure: model, window, run, shutdown.
int runWatch(RuntimeState& state, FrameFunction frame) {
    if (!loadWatchModel(state)) return failedStartExitCode;
    if (platform::terminationRequested()) return failedStartExitCode;  // nothing to undo yet
    // Connected before the display is first asked: one connection for the whole run, so the server
    // never sees its last client leave and resets under a later request.
    if (!platform::connectToDisplay()) {
        std::fprintf(stderr, "%s: cannot open the X display (DISPLAY=%s)\n", state.moduleFileName,
                     platform::displayName().c_str());
        return noDisplayExitCode;
    }
    state.fullscreen = state.runMode == RunMode::Saver && !state.hosted;
    const DisplayMode mode = displayModeFor(state.settingsRecord.resolution);
    OutlineFont::prepareFont();
    if (!openGlWindow(windowTitle, mode.width, mode.height, mode.colourBits)) return failedStartExitCode;
    prepareRun(state);
    int exitCode = runMainLoop(state, frame);
    shutDown(state);
    return exitCode;
}

}  // namespace

int runSaver(const RunDecision& decide, FrameFunction frame) {
    // From the start: a signal at any moment ends the run with everything put back.
    platform::endRunOnTerminationSignals();
    RuntimeState& state = runtimeState();
    // A failed read has shown its message; the run goes on with what the reader left.
    readFromRegistry(state.settingsRecord);
    decide(state);
    if (state.runMode == RunMode::Configure) {
        startSettingsProgram(state.settingsRecord);  // a failed start is not reported
        return configureExitCode;
    }
    return runWatch(state, frame);
}
