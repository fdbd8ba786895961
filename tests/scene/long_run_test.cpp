#include "saver/scene/scene_lights.h"
#include "saver/scene/watch_motion.h"
#include "saver/scene/watch_works.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What a run of 30 days at 1000 frames a second does to everything that advances per frame:
// each still moves by exactly its step at the end, and stands where the exact count of steps
// puts it. Grown as 32-bit floats, the gears would stop after 4.7 hours and the phases would
// move in visibly uneven steps long before.
TEST(LongRun, ThirtyDaysAt1000FpsKeepEveryStep) {
    const uint64_t frames = 30ull * 24 * 3600 * 1000;
    WatchMotion spin, seeSaw;
    for (WatchMotion* motion : {&spin, &seeSaw}) {
        motion->setMotionType(motion == &spin ? 1 : 3);
        motion->setMotionSpeed(5);
        motion->setScaleMode(1);
        motion->setDriftMode(2);
    }
    SceneLights lights;
    float frameAngle = 0;
    BalanceState balance;
    const double spinStep = 2.5, phaseStep = 0.05, lightStep = 0.01;

    for (uint64_t frame = 0; frame < frames; ++frame) {
        spin.advance();
        seeSaw.advance();
        advanceLightPhase(lights);
        frameAngle = advanceFrameCounter(frameAngle);
        advanceBalance(balance);
    }

    // After that each still moves by its whole step every frame.
    auto stepError = [](double before, double after, double step, double period) {
        double moved = after - before;
        return std::fabs((moved < 0 ? moved + period : moved) - step);
    };
    const int checkedFrames = 100000;
    double worstSpin = 0, worstSway = 0, worstLight = 0;
    for (int frame = 0; frame < checkedFrames; ++frame) {
        double spinBefore = spin.spinAngle, swayBefore = seeSaw.swayPhase;
        double lightBefore = lights.lightPhase;
        float frameBefore = frameAngle, balanceBefore = balance.balanceAngle;
        spin.advance();
        seeSaw.advance();
        advanceLightPhase(lights);
        frameAngle = advanceFrameCounter(frameAngle);
        advanceBalance(balance);
        worstSpin = std::max(worstSpin, stepError(spinBefore, spin.spinAngle, spinStep, 360));
        worstSway = std::max(worstSway, stepError(swayBefore, seeSaw.swayPhase, phaseStep, 2 * M_PI));
        worstLight = std::max(worstLight, stepError(lightBefore, lights.lightPhase, lightStep, 2 * M_PI));
        ASSERT_EQ(stepError(frameBefore, frameAngle, 1, 2160), 0) << frameBefore;
        ASSERT_EQ(std::fabs(balance.balanceAngle - balanceBefore), 1.0f);
    }
    EXPECT_LT(worstSpin, 1e-9);
    EXPECT_LT(worstSway, 1e-9);
    EXPECT_LT(worstLight, 1e-9);

    // And each stands where the exact count of steps puts it.
    const uint64_t total = frames + checkedFrames;
    EXPECT_EQ(frameAngle, static_cast<float>(total % 2160));
    auto expected = [total](double start, double step, double period) {
        return std::fmod(start + std::fmod(static_cast<double>(total) * step, period), period);
    };
    EXPECT_NEAR(spin.spinAngle, expected(0, spinStep, 360), 1e-3);
    EXPECT_NEAR(seeSaw.swayPhase, expected(0, phaseStep, 2 * M_PI), 1e-3);
    EXPECT_NEAR(seeSaw.pulsePhase, expected(0, phaseStep, 2 * M_PI), 1e-3);
    EXPECT_NEAR(seeSaw.driftPhase, expected(0.008, phaseStep, 2 * M_PI), 1e-3);
    EXPECT_NEAR(lights.lightPhase, expected(0, lightStep, 2 * M_PI), 1e-3);
    // The balance runs 1, 2, ..., 81, 80, ..., -51, -50, ...: a triangle wave of 264 frames
    // that starts 51 frames after its lowest point.
    int phase = static_cast<int>((total + 51) % 264);
    float expectedBalance = phase <= 132 ? -51.0f + phase : 81.0f - (phase - 132);
    EXPECT_EQ(balance.balanceAngle, expectedBalance);
}

TEST(LongRun, BalanceSwingsBetweenMinus51And81) {
    BalanceState balance;
    std::vector<float> angles;
    for (int frame = 0; frame < 264 + 1; ++frame) {
        advanceBalance(balance);
        angles.push_back(balance.balanceAngle);
    }
    EXPECT_EQ(angles[0], 1);
    EXPECT_EQ(angles[80], 81);
    EXPECT_EQ(angles[81], 80);
    EXPECT_EQ(angles[212], -51);
    EXPECT_EQ(angles[213], -50);
    EXPECT_EQ(angles[264], angles[0]);  // period 264
    EXPECT_EQ(*std::min_element(angles.begin(), angles.end()), -51);
    EXPECT_EQ(*std::max_element(angles.begin(), angles.end()), 81);
}

}  // namespace
