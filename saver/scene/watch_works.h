#pragma once

#include "saver/scene/cyclic_step.h"

// The moving works that advance once per drawn frame: the gear train's frame counter and the
// balance of model 0.

// Every gear turns by a whole number of degrees per frame or by 1/2 or 1/3 of one, so the whole
// train shows the same pose again after 2160 frames: the frame counter is held below that.
constexpr double gearCycleFrames = 2160.0;

// The frame counter after one more drawn frame.
inline float advanceFrameCounter(float frameAngle) {
    return static_cast<float>(advanceCyclic(frameAngle, 1.0, gearCycleFrames));
}

// The swinging balance: a triangle wave between -51 and 81 degrees, 264 frames a period.
struct BalanceState {
    float balanceAngle = 0;
    bool balanceRising = true;
};

// One frame's step of the balance: up to 81, then down to -51, and up again.
inline void advanceBalance(BalanceState& balance) {
    constexpr float balanceTop = 80.0f;
    constexpr float balanceBottom = -50.0f;
    balance.balanceAngle += balance.balanceRising ? 1.0f : -1.0f;
    if (balance.balanceAngle > balanceTop) {
        balance.balanceRising = false;
    }
    if (balance.balanceAngle < balanceBottom) {
        balance.balanceRising = true;
    }
}
