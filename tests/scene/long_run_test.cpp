#include "saver/scene/scene_lights.h"
#include "saver/scene/watch_motion.h"
#include "saver/scene/watch_works.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// What a run of 30 days at 1000 frames a second does to everything that advances per frame:
// each still moves by exactly its step at the end, and stands where the exact count of steps
// puts it. Grown as 32-bit floats, the gears would stop after 4.7 hours and the phases would
// move in visibly uneven steps long before.
TEST(LongRun, ThirtyDaysAt1000FpsKeepEveryStep) {
    const uint64_t thirtyDays = 30ull * 24 * 3600 * 1000;
    const int checkedFrames = 100000;
    WatchMotion spin, seeSaw;
    for (WatchMotion* motion : {&spin, &seeSaw}) {
        motion->setMotionType(motion == &spin ? WatchMotion::Spin : WatchMotion::SeeSaw);
        motion->setMotionSpeed(5);
        motion->setScaleMode(1);
        motion->setDriftMode(2);
    }
    SceneLights lights;
    float frameAngle = 0;
    BalanceState balance;
    auto advance = [&] {
        spin.advance();
        seeSaw.advance();
        advanceLightPhase(lights);
        frameAngle = advanceFrameCounter(frameAngle);
        advanceBalance(balance);
    };
    for (uint64_t frame = 0; frame < thirtyDays; ++frame) {
        advance();
    }

    // A value held in [0, period) that should move by `step` on every frame.
    struct Cyclic {
        const char* name;
        const double& value;
        double start, step, period;
    };
    const Cyclic cyclic[] = {
        {"spin", spin.spinAngle, 0, 2.5, 360},
        {"sway", seeSaw.swayPhase, 0, 0.05, 2 * M_PI},
        {"pulse", seeSaw.pulsePhase, 0, 0.05, 2 * M_PI},
        {"drift", seeSaw.driftPhase, 0.008, 0.05, 2 * M_PI},
        {"light", lights.lightPhase, 0, 0.01, 2 * M_PI},
    };
    const size_t count = std::size(cyclic);
    std::vector<double> worst(count, 0.0), before(count);
    for (int frame = 0; frame < checkedFrames; ++frame) {
        for (size_t i = 0; i < count; ++i) before[i] = cyclic[i].value;
        float balanceBefore = balance.balanceAngle;
        advance();
        for (size_t i = 0; i < count; ++i) {
            double moved = cyclic[i].value - before[i];
            if (moved < 0) moved += cyclic[i].period;
            worst[i] = std::max(worst[i], std::fabs(moved - cyclic[i].step));
        }
        ASSERT_EQ(std::fabs(balance.balanceAngle - balanceBefore), 1.0f);
    }

    const uint64_t total = thirtyDays + checkedFrames;
    for (size_t i = 0; i < count; ++i) {
        const Cyclic& v = cyclic[i];
        EXPECT_LT(worst[i], 1e-9) << v.name;
        double exact = std::fmod(v.start + std::fmod(static_cast<double>(total) * v.step, v.period), v.period);
        EXPECT_NEAR(v.value, exact, 1e-3) << v.name;
        EXPECT_GE(v.value, 0) << v.name;
        EXPECT_LT(v.value, v.period) << v.name;
    }
    // Every gear turns a whole number of turns in 2160 frames, so the reduced count shows each
    // gear where the unreduced count would.
    EXPECT_EQ(frameAngle, static_cast<float>(total % 2160));
    for (double rate : {10.0, 20.0, 12.0, 2.0, 0.5, 1.0 / 3, 1.0, 42.0, 5.0, 9.0, 3.0}) {
        double shown = std::fmod(rate * frameAngle, 360.0);
        double exact = std::fmod(rate * static_cast<double>(total), 360.0);
        EXPECT_NEAR(std::remainder(shown - exact, 360.0), 0, 1e-6) << "rate " << rate;
    }
    // The balance runs 1, 2, ..., 81, 80, ..., -51, -50, ...: a triangle wave of 264 frames
    // that starts 51 frames after its lowest point.
    int phase = static_cast<int>((total + 51) % 264);
    EXPECT_EQ(balance.balanceAngle, phase <= 132 ? -51.0f + phase : 81.0f - (phase - 132));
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
