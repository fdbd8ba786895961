#pragma once

// One fixed-function modelview operation, multiplied on the right of the current matrix.
struct MatrixStep {
    enum class Kind { Translate, Scale, Rotate };
    Kind kind;
    float angleDegrees;  // Rotate only
    float x, y, z;       // offset, factors or rotation axis
};

// Issues the step as the matching glTranslatef, glScalef or glRotatef call.
void applyMatrixStep(const MatrixStep& step);
