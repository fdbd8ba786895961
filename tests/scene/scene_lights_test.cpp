/*
 * Checks placeLights, which sets both light positions from the watch type and the current light
 * phase and then moves the phase on by 0.01 radians, kept within [0, 2π).
 */
#include "saver/scene/scene_lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Copies a four-float position into a vector, so whole positions compare with EXPECT_EQ and print
// on failure.
std::vector<float> vec(const float v[4]) { return {v[0], v[1], v[2], v[3]}; }

TEST(SceneLights, PositionsByWatchTypeAndSwing) {
    struct Case {
        const char* name;
        int32_t watchType;
        double phase;
        std::vector<float> light0, light1;
    } cases[] = {
        {"model 0, first frame: light 1 straight above", 0, 0, {1, 5.1f, 0, 0}, {0, 5.1f, 0, 0}},
        {"model 1, first frame", 1, 0, {0, 0, 55, 0}, {0, -10, 40, 0}},
        {"model 0 at the top of the swing", 0, M_PI / 2, {1, 5.1f, 0, 0}, {10, 6.1f, 15, 0}},
        {"model 1 at the other end", 1, -M_PI / 2, {0, 0, 55, 0}, {-100, -10, 40, 0}},
    };
    for (const Case& c : cases) {
        SceneLights lights;
        lights.lightPhase = c.phase;
        placeLights(lights, c.watchType);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(lights.light0Position[i], c.light0[i], 1e-5) << c.name << " light 0 [" << i << "]";
            EXPECT_NEAR(lights.light1Position[i], c.light1[i], 1e-5) << c.name << " light 1 [" << i << "]";
        }
        // Adding 2π before fmod keeps the negative start in range too: -π/2 + 0.01 + 2π gives 3π/2
        // + 0.01.
        EXPECT_NEAR(lights.lightPhase, std::fmod(c.phase + 0.01 + 2 * M_PI, 2 * M_PI), 1e-12) << c.name;
    }
}

TEST(SceneLights, OtherWatchTypesKeepThePositionsButSwingOn) {
    SceneLights lights;
    placeLights(lights, 0);
    std::vector<float> light0 = vec(lights.light0Position), light1 = vec(lights.light1Position);
    // Type 5 leaves both positions where type 0 put them, but the phase still moves, so two calls
    // give 0.02.
    placeLights(lights, 5);
    EXPECT_EQ(vec(lights.light0Position), light0);
    EXPECT_EQ(vec(lights.light1Position), light1);
    EXPECT_NEAR(lights.lightPhase, 0.02, 1e-12);

    SceneLights untouched;
    // A fresh SceneLights given type -1 keeps light 1 at all zeros.
    placeLights(untouched, -1);
    EXPECT_EQ(vec(untouched.light1Position), std::vector<float>(4, 0.0f));
}

}  // namespace
