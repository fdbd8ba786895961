/*
 * One frame's step for the gear train's frame counter and for model 0's balance.
 */
#include "saver/scene/watch_works.h"

#include "saver/scene/cyclic_step.h"

namespace {

constexpr float balanceTop = 80.0f;
constexpr float balanceBottom = -50.0f;

}  // namespace

float advanceFrameCounter(float frameAngle) {
    return static_cast<float>(advanceCyclic(frameAngle, 1.0, gearCycleFrames));
}

void advanceBalance(BalanceState& balance) {
    balance.balanceAngle += balance.balanceRising ? 1.0f : -1.0f;
    // The turn comes one step past each bound: rising from 80 reaches 81, then falls.
    if (balance.balanceAngle > balanceTop) {
        balance.balanceRising = false;
    }
    if (balance.balanceAngle < balanceBottom) {
        balance.balanceRising = true;
    }
}
