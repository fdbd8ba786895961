/*
 * Tests WatchMotion. frameSteps lists a frame's matrix steps: the rotations chosen by motion type
 * and watch type, then the scale and the drift translation. advance moves only the phases that the
 * configured motion uses, each by a multiple of the speed. A float reference that grows its values
 * each frame shows that the first 2000 frames look the same as with that arithmetic.
 */
#include "saver/scene/watch_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Kind = MatrixStep::Kind;

// The configuration every run uses: pulsing size, diagonal drift.
WatchMotion configured(uint8_t type, float speed) {
    // Returned by value, so every caller starts from the initial phases.
    WatchMotion motion;
    motion.setMotionType(type);
    motion.setMotionSpeed(speed);
    motion.setScaleMode(1);
    motion.setDriftMode(2);
    return motion;
}

std::string describe(const MatrixStep& s) {
    // Indexed by the kind's integer value, so the names follow the enum's order: Translate, Scale,
    // Rotate.
    const char* names[] = {"translate", "scale", "rotate"};
    return std::string(names[static_cast<int>(s.kind)]) + " " + std::to_string(s.angleDegrees) +
           " (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z) + ")";
}

void expectSteps(const WatchMotion::FrameSteps& actual, const std::vector<MatrixStep>& expected,
                 const std::string& name) {
    // The ASSERT stops the check before steps past the actual count are read.
    ASSERT_EQ(actual.count, static_cast<int>(expected.size())) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        const MatrixStep& a = actual.steps[i];
        const MatrixStep& e = expected[i];
        bool same = a.kind == e.kind && std::fabs(a.angleDegrees - e.angleDegrees) < 1e-5f &&
                    std::fabs(a.x - e.x) < 1e-6f && std::fabs(a.y - e.y) < 1e-6f &&
                    std::fabs(a.z - e.z) < 1e-6f;
        EXPECT_TRUE(same) << name << " step " << i << ": " << describe(a) << " expected "
                          << describe(e);
    }
}

const float firstK = 4.0f / 3.0f;                       // (sin 0 + 1) / 3 + 1
const float firstDrift = std::sin(0.008f) / 1.5f;        // about 0.0053
// Uniform scale by 4/3, and a translation by the same amount along X and Z, the diagonal drift.
const MatrixStep pulse0{Kind::Scale, 0, firstK, firstK, firstK};
const MatrixStep drift0{Kind::Translate, 0, firstDrift, 0, firstDrift};

TEST(WatchMotion, FirstFrameStepsByMotionTypeAndWatch) {
    struct Case {
        const char* name;
        uint8_t type;
        int32_t watchType;
        std::vector<MatrixStep> rotation;
    } cases[] = {
        {"none tilts 10 about X", 0, 0, {{Kind::Rotate, 10, 1, 0, 0}}},
        {"spin about Y for model 0", 1, 0, {{Kind::Rotate, 0, 0, 1, 0}}},
        {"spin about Z for model 1", 1, 1, {{Kind::Rotate, 0, 0, 0, 1}}},
        {"spin about Z for another model", 1, 7, {{Kind::Rotate, 0, 0, 0, 1}}},
        {"tumble", 2, 0, {{Kind::Rotate, 10, 1, 0, 0}, {Kind::Rotate, 20, 0, 0, 1}}},
        {"see-saw", 3, 1,
         {{Kind::Rotate, 25, 1, 0, 0}, {Kind::Rotate, 20, 0, 0, 1}, {Kind::Rotate, 0, 0.6f, 0, 0}}},
        {"wooble has no rotation", 4, 0, {}},
        {"types above 4 act as wooble", 200, 0, {}},
        {"the low byte of 256 is none", static_cast<uint8_t>(256), 0, {{Kind::Rotate, 10, 1, 0, 0}}},
    };
    // Each case expects its rotations followed by pulse0 and drift0, since configured uses scale
    // mode 1 and drift mode 2. The cast makes 256 the byte 0.
    for (const Case& c : cases) {
        std::vector<MatrixStep> expected = c.rotation;
        expected.push_back(pulse0);
        expected.push_back(drift0);
        expectSteps(configured(c.type, 5).frameSteps(c.watchType), expected, c.name);
    }
}

TEST(WatchMotion, ScaleAndDriftModes) {
    struct Case {
        const char* name;
        uint8_t scaleMode, driftMode;
        std::vector<MatrixStep> expected;
    } cases[] = {
        {"fixed enlargement, drift along X", 0, 1,
         {{Kind::Scale, 0, 1.1f, 1.1f, 1.1f}, {Kind::Translate, 0, std::sin(0.008f), 0, 0}}},
        {"no scale, no drift", 2, 0, {}},
        {"pulse, unknown drift", 1, 3, {pulse0}},
    };
    for (const Case& c : cases) {
        WatchMotion motion;
        // Type 4 adds no rotation, so only the scale and drift steps are listed. Drift mode 1
        // moves along X by the full sine, with no division by 1.5.
        motion.setMotionType(4);
        motion.setScaleMode(c.scaleMode);
        motion.setDriftMode(c.driftMode);
        expectSteps(motion.frameSteps(0), c.expected, c.name);
    }
}

TEST(WatchMotion, EachFrameAdvancesOnlyThePhasesInUse) {
    struct Case {
        const char* name;
        uint8_t type, scaleMode, driftMode;
        float speed;
        double spin, sway, pulse, drift;  // after one frame
    } cases[] = {
        {"spin at speed 5", 1, 1, 2, 5, 2.5, 0, 0.05, 0.058},
        {"see-saw at speed 5", 3, 1, 2, 5, 0, 0.05, 0.05, 0.058},
        {"tumble at speed 10", 2, 1, 1, 10, 0, 0.1, 0.1, 0.108},
        {"speed 0 rests", 3, 1, 2, 0, 0, 0, 0, 0.008},
        {"wooble, no scale or drift", 4, 0, 0, 5, 0, 0, 0, 0.008},
    };
    for (const Case& c : cases) {
        WatchMotion motion;
        motion.setMotionType(c.type);
        motion.setMotionSpeed(c.speed);
        motion.setScaleMode(c.scaleMode);
        motion.setDriftMode(c.driftMode);
        // One frame from rest. At speed 5, spin moves 0.5·5 = 2.5 degrees, each phase in use moves
        // 0.01·5 = 0.05, and drift goes from 0.008 to 0.058.
        motion.advance();
        EXPECT_NEAR(motion.spinAngle, c.spin, 1e-12) << c.name;
        EXPECT_NEAR(motion.swayPhase, c.sway, 1e-12) << c.name;
        EXPECT_NEAR(motion.pulsePhase, c.pulse, 1e-12) << c.name;
        EXPECT_NEAR(motion.driftPhase, c.drift, 1e-12) << c.name;
    }
}

// The motion as the growing 32-bit floats of the original arithmetic would give it: the
// picture to match while those floats are still accurate.
struct GrowingFloatMotion {
    // Drift starts at 0.008 like WatchMotion's drift phase, and the other values start at 0.
    float spin = 0, sway = 0, pulse = 0, drift = 0.008f;
    void advance(float speed) {
        // Each sum is worked in double and rounded back to float, so the rounding error grows with
        // the value.
        spin = static_cast<float>(spin + 0.5 * speed);
        sway = static_cast<float>(sway + 0.01 * speed);
        pulse = static_cast<float>(pulse + 0.01 * speed);
        drift = static_cast<float>(drift + 0.01 * speed);
    }
};

// Growing floats round their own steps more coarsely as they grow (by 1 % at 10^4 radians), so
// they are the reference only while they are still accurate.
TEST(WatchMotion, FirstFramesMatchTheGrowingFloatPicture) {
    // At speed 5, 2000 frames take spin to 5000 degrees and the phases to 100 radians.
    const int accurateFrames = 2000;
    for (uint8_t type : {1, 3}) {
        WatchMotion motion = configured(type, 5);
        GrowingFloatMotion reference;
        float worst = 0;
        for (int frame = 0; frame < accurateFrames; ++frame) {
            WatchMotion::FrameSteps steps = motion.frameSteps(1);
            // Rebuilt each frame with the reference's phases, so only the phase values differ
            // between the two step lists.
            WatchMotion expectedMotion = configured(type, 5);
            expectedMotion.spinAngle = reference.spin;
            expectedMotion.swayPhase = reference.sway;
            expectedMotion.pulsePhase = reference.pulse;
            expectedMotion.driftPhase = reference.drift;
            WatchMotion::FrameSteps expected = expectedMotion.frameSteps(1);
            // Only the angle and the x component of each step are compared.
            for (int i = 0; i < steps.count; ++i) {
                // Spin angles a whole turn apart are the same pose.
                float angle = std::remainder(steps.steps[i].angleDegrees - expected.steps[i].angleDegrees, 360.0f);
                worst = std::max({worst, std::fabs(angle), std::fabs(steps.steps[i].x - expected.steps[i].x)});
            }
            motion.advance();
            reference.advance(5);
        }
        EXPECT_LT(worst, 0.05f) << "type " << int(type);
    }
}

}  // namespace
