#include "saver/scene/scene_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

constexpr GLdouble fieldOfViewDegrees = 45.0, nearPlane = 1.0, farPlane = 1000.0;
constexpr double radiansPerDegree = 3.14159265358979323846 / 180;

// 45 degrees across the narrower side: upright, as on a landscape screen, and across on a
// portrait one, which would otherwise see the watch through a slit 26 degrees wide.
GLdouble verticalFieldOfView(GLfloat aspect) {
    if (aspect >= 1) return fieldOfViewDegrees;
    const double halfAcross = fieldOfViewDegrees / 2 * radiansPerDegree;
    return 2 * std::atan(std::tan(halfAcross) / aspect) / radiansPerDegree;
}

}  // namespace

void applyView(Viewport view) {
    if (view.height == 0) view.height = 1;
    glViewport(view.x, view.y, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const GLfloat aspect = GLfloat(view.width) / GLfloat(view.height);
    gluPerspective(verticalFieldOfView(aspect), aspect, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
