/*
 * Maps one MatrixStep to its fixed-function GL call. angleDegrees is read only for Rotate.
 */
#include "saver/scene/matrix_step.h"

#include <GL/gl.h>

void applyMatrixStep(const MatrixStep& step) {
    switch (step.kind) {
    case MatrixStep::Kind::Translate:
        glTranslatef(step.x, step.y, step.z);
        break;
    case MatrixStep::Kind::Scale:
        glScalef(step.x, step.y, step.z);
        break;
    case MatrixStep::Kind::Rotate:
        glRotatef(step.angleDegrees, step.x, step.y, step.z);
        break;
    }
}
