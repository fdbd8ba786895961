#include "saver/scene/scene_frame.h"

#include "saver/runtime/runtime_state.h"
#include "saver/scene/scene_lights.h"
#include "saver/scene/watch_renderers.h"
#include "saver/scene/watch_works.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

struct Camera {
    double eye[3];
    double centre[3];
    double up[3];
};

// Model 0 is looked down on at 45 degrees (its dial faces +Y); model 1 from the front and a
// little below (its dial faces +Z).
constexpr Camera cameras[] = {
    {{0, 10, 10}, {0, 0, 0}, {0, 1, 0}},
    {{0, -10, 30}, {0, 0, 0}, {0, 1, 0}},
};
constexpr int32_t watchTypeCount = 2;

SceneLights& sceneLights() {
    static SceneLights lights;
    return lights;
}

bool knownWatch(int32_t watchType) { return watchType >= 0 && watchType < watchTypeCount; }

}  // namespace

bool drawFrame(RuntimeState& state) {
    int32_t watchType = state.settingsRecord.WatchType;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (knownWatch(watchType)) {
        const Camera& camera = cameras[watchType];
        gluLookAt(camera.eye[0], camera.eye[1], camera.eye[2], camera.centre[0], camera.centre[1],
                  camera.centre[2], camera.up[0], camera.up[1], camera.up[2]);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    updateLights(sceneLights(), watchType);
    state.motion.applyMotion(watchType);
    if (state.model && watchType == 0) {
        drawWatch0(state);
    } else if (state.model && watchType == 1) {
        drawWatch1(state);
    }
    state.frameAngle = advanceFrameCounter(state.frameAngle);
    return true;
}
