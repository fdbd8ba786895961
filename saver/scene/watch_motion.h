#pragma once

#include "saver/scene/cyclic_step.h"
#include "saver/scene/matrix_step.h"

#include <cstdint>

// The whole-watch motion: a rotation by motion type, a size pulse and a sideways drift,
// multiplied onto the modelview matrix once per frame between the camera and the watch.
class WatchMotion {
public:
    enum MotionType : uint8_t { NoMotion = 0, Spin = 1, Tumble = 2, SeeSaw = 3 };
    enum ScaleMode : uint8_t { FixedEnlargement = 0, Pulse = 1 };
    enum DriftMode : uint8_t { DriftX = 1, DriftDiagonal = 2 };

    // The matrix steps of one frame, in the order they are multiplied on.
    struct FrameSteps {
        static constexpr int maxSteps = 5;
        MatrixStep steps[maxSteps];
        int count = 0;
    };

    WatchMotion() = default;
    virtual ~WatchMotion() = default;

    void setMotionType(uint8_t type) { motionType = type; }
    void setMotionSpeed(float value) { speed = value; }
    void setScaleMode(uint8_t mode) { scaleMode = mode; }
    void setDriftMode(uint8_t mode) { driftMode = mode; }

    // Multiplies this frame's motion onto the current matrix, then advances the phases. The
    // watch type picks the spin axis: each model turns about its own dial normal.
    void applyMotion(int32_t watchType);

    // What applyMotion multiplies on, without touching GL or the phases.
    FrameSteps frameSteps(int32_t watchType) const;

    // The per-frame advance of every phase in use, done by applyMotion after its steps.
    void advance() {
        double phaseStep = phaseRadiansPerFrame * speed;
        if (motionType == Spin) {
            spinAngle = advanceCyclic(spinAngle, spinDegreesPerFrame * speed, degreesPerTurn);
        }
        if (motionType == Tumble || motionType == SeeSaw) {
            swayPhase = advanceCyclic(swayPhase, phaseStep, twoPi);
        }
        if (scaleMode == Pulse) {
            pulsePhase = advanceCyclic(pulsePhase, phaseStep, twoPi);
        }
        if (driftMode == DriftX || driftMode == DriftDiagonal) {
            driftPhase = advanceCyclic(driftPhase, phaseStep, twoPi);
        }
    }

    // Angles in degrees and phases in radians, held within one turn (see cyclic_step.h).
    double spinAngle = 0;
    double pulsePhase = 0;
    float speed = 1.0f;
    uint8_t motionType = 0;
    uint8_t scaleMode = 0;
    uint8_t driftMode = 0;
    double driftPhase = 0.008;
    double swayPhase = 0;

private:
    static constexpr double spinDegreesPerFrame = 0.5;
    static constexpr double phaseRadiansPerFrame = 0.01;
};
