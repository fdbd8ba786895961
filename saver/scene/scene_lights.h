#pragma once

#include "saver/scene/cyclic_step.h"

#include <cstdint>

// The two directional lights of the scene: a fixed one and one that swings slowly to and fro.
struct SceneLights {
    float light0Position[4] = {};
    float light1Position[4] = {};
    float light0Specular[4] = {2.0f, 2.0f, 2.3f, 1.0f};  // above 1 on purpose: a hot highlight
    float light1Diffuse[4] = {1.0f, 0.98f, 0.73f, 1.0f};
    float light1Specular[4] = {1.0f, 1.5f, 0.0f, 0.1f};
    float lightSpeed = 1.0f;
    double lightPhase = 0;  // radians, held within one turn (see cyclic_step.h)
};

// Places both lights for the watch type (other types keep the previous positions) and advances
// the swing; no GL.
void placeLights(SceneLights& lights, int32_t watchType);
// One frame's step of the swing.
inline void advanceLightPhase(SceneLights& lights) {
    constexpr double swingRadiansPerFrame = 0.01;
    lights.lightPhase =
        advanceCyclic(lights.lightPhase, swingRadiansPerFrame * lights.lightSpeed, twoPi);
}

// Sets GL lights 0 and 1 for this frame and advances the swing. The modelview matrix must hold
// only the camera, so that the lights stay fixed in the scene.
void updateLights(SceneLights& lights, int32_t watchType);
