#pragma once

#include "mesh.h"

#include <vector>

using Contour = std::vector<Vec2>;
// Outlines and holes in any winding; how deeply a contour is nested decides which it is.
using Shape = std::vector<Contour>;

struct Extrusion {
    double bottom = 0;
    double top = 0.1;
    bool topCap = true;
    bool bottomCap = true;
    bool sides = true;
    // Side-wall corners whose edges turn by less than this share one normal.
    double smoothAngle = degrees(25);
    // Texture coordinates of the caps are the plane position times this.
    double uvScale = 1.0;
    // ... plus this: the texel the plane's origin takes.
    Vec2 uvOrigin{0.5, 0.5};
};

// Fills the shape with the tessellator and extrudes it along z between the two heights.
void extrude(Mesh& mesh, const Shape& shape, const Extrusion& extrusion);

// Triangles of the filled shape (odd winding), three points each.
std::vector<Vec2> tessellate(const Shape& shape);

// The shape with every contour turned so that outlines run counter-clockwise and holes clockwise.
Shape oriented(const Shape& shape);

double signedArea(const Contour& contour);
Contour circleContour(Vec2 centre, double radius, int segments);
Contour transformed(const Contour& contour, Vec2 offset, double clockwiseAngle);
// A rectangle of the given half sizes about `centre`, turned clockwise by `clockwiseAngle`.
Contour rectangleContour(Vec2 centre, double halfWidth, double halfHeight, double clockwiseAngle);
