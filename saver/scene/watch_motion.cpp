/*
 * Turns the motion settings and the current phases into one frame's list of matrix steps, and
 * applyMotion multiplies that list onto the current matrix before advancing the phases. The list
 * always runs rotation, then scale, then drift, so the drift translation is multiplied on last.
 */
#include "saver/scene/watch_motion.h"

#include <cmath>

namespace {

constexpr float restTiltDegrees = 10.0f;
constexpr float seeSawTiltDegrees = 25.0f;
constexpr double swayDegrees = 20.0;
constexpr float fixedEnlargement = 1.1f;
constexpr double diagonalDivisor = 1.5;

MatrixStep rotate(float angle, float x, float y, float z) {
    return {MatrixStep::Kind::Rotate, angle, x, y, z};
}

MatrixStep uniformScale(float k) { return {MatrixStep::Kind::Scale, 0, k, k, k}; }

MatrixStep translate(float x, float y, float z) {
    return {MatrixStep::Kind::Translate, 0, x, y, z};
}

// A wave in [-1, 1] gives a sway between -20 and 20 degrees; cos(0) = 1 starts a fresh tumble at
// 20 degrees.
float swayAngle(double wave) { return static_cast<float>(swayDegrees * wave); }

}  // namespace

WatchMotion::FrameSteps WatchMotion::frameSteps(int32_t watchType) const {
    FrameSteps frame;
    // SeeSaw's three rotations plus one scale and one drift make the longest list, exactly
    // maxSteps.
    auto add = [&frame](const MatrixStep& step) { frame.steps[frame.count++] = step; };

    switch (motionType) {
    case NoMotion:
        add(rotate(restTiltDegrees, 1, 0, 0));
        break;
    case Spin: {
        float angle = static_cast<float>(spinAngle);
        // Model 0 spins about Y and every other watch type about Z.
        add(watchType == 0 ? rotate(angle, 0, 1, 0) : rotate(angle, 0, 0, 1));
        break;
    }
    case Tumble:
        add(rotate(restTiltDegrees, 1, 0, 0));
        add(rotate(swayAngle(std::cos(swayPhase)), 0, 0, 1));
        break;
    case SeeSaw:
        add(rotate(seeSawTiltDegrees, 1, 0, 0));
        add(rotate(swayAngle(std::cos(swayPhase)), 0, 0, 1));
        add(rotate(swayAngle(std::sin(swayPhase)), 0.6f, 0, 0));
        break;
    default:
        break;
    }

    // A scale mode other than these two adds no scale step.
    if (scaleMode == FixedEnlargement) {
        add(uniformScale(fixedEnlargement));
    } else if (scaleMode == Pulse) {
        // k runs between 1 and 5/3, every operation in float.
        float k = (static_cast<float>(std::sin(pulsePhase)) + 1.0f) / 3.0f + 1.0f;
        add(uniformScale(k));
    }

    float d = static_cast<float>(std::sin(driftPhase));
    if (driftMode == DriftX) {
        add(translate(d, 0, 0));
    } else if (driftMode == DriftDiagonal) {
        // The division runs in double: a sine of 0.9 moves the watch 0.6 along both X and Z.
        float share = static_cast<float>(d / diagonalDivisor);
        add(translate(share, 0, share));
    }
    return frame;
}

void WatchMotion::applyMotion(int32_t watchType) {
    FrameSteps frame = frameSteps(watchType);
    for (int i = 0; i < frame.count; ++i) {
        applyMatrixStep(frame.steps[i]);
    }
    advance();
}
