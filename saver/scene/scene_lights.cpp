/*
 * Places two directional lights for the watch type and sends them to GL each frame. Light 1 swings
 * with a phase that advances once per call.
 */
#include "saver/scene/scene_lights.h"

#include <GL/gl.h>

#include <cmath>

namespace {

void setPosition(float position[4], float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
    position[3] = 0.0f;  // directional
}

}  // namespace

void placeLights(SceneLights& lights, int32_t watchType) {
    // For an unknown watch type both positions keep their previous values.
    if (watchType == 0) {
        setPosition(lights.light0Position, 1.0f, 5.1f, 0.0f);
    } else if (watchType == 1) {
        setPosition(lights.light0Position, 0.0f, 0.0f, 55.0f);
    }
    // The phase is read before it advances: with s = 1, light 1 for model 0 sits at (10, 6.1, 15).
    float s = static_cast<float>(std::sin(lights.lightPhase));
    if (watchType == 0) {
        setPosition(lights.light1Position, 10 * s, static_cast<float>(s + 5.1), 15 * s);
    } else if (watchType == 1) {
        setPosition(lights.light1Position, 100 * s, -10.0f, 40.0f);
    }
    advanceLightPhase(lights);
}


void updateLights(SceneLights& lights, int32_t watchType) {
    placeLights(lights, watchType);
    // GL transforms light positions by the modelview in force at this call, so it must follow the
    // camera set-up, as in drawScene.
    glLightfv(GL_LIGHT0, GL_SPECULAR, lights.light0Specular);
    glLightfv(GL_LIGHT0, GL_POSITION, lights.light0Position);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT1, GL_SPECULAR, lights.light1Specular);
    glLightfv(GL_LIGHT1, GL_POSITION, lights.light1Position);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, lights.light1Diffuse);
    glEnable(GL_LIGHT1);
}
