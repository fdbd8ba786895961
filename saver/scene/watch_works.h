#pragma once

// The moving works that advance once per drawn frame: the gear train's frame counter and the
// balance of model 0.

// Every gear turns by a whole number of degrees per frame or by 1/2 or 1/3 of one, so the whole
// train shows the same pose again after 2160 frames: the frame counter is held below that.
constexpr double gearCycleFrames = 2160.0;

// The frame counter after one more drawn frame.
float advanceFrameCounter(float frameAngle);

// The swinging balance: a triangle wave between -51 and 81 degrees, 264 frames a period.
struct BalanceState {
    float balanceAngle = 0;
    bool balanceRising = true;
};

// One frame's step of the balance.
void advanceBalance(BalanceState& balance);
