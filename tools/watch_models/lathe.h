#pragma once

#include "mesh.h"

#include <vector>

// A point of a lathe profile: radius from the z axis and height along it. A smooth point
// shares one normal between the segments that meet there; otherwise the edge is hard.
struct ProfilePoint {
    double radius = 0;
    double height = 0;
    bool smooth = false;
};

struct LatheSweep {
    int segments = 48;
    double startAngle = 0;
    double sweepAngle = 2 * kPi;
};

// Turns the profile about the z axis. The profile runs with the solid on its left, so
// each segment's outside is its right: up the outer wall, inwards over the top, down the bore.
void lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, const LatheSweep& sweep);

// A flat ring (or disc, inner 0) lying at `height`, facing +z or -z.
void flatRing(Mesh& mesh, double inner, double outer, double height, bool facingUp, int segments);

// A closed cylindrical ring between two heights: outer wall, top, bore and bottom.
void solidRing(Mesh& mesh, double inner, double outer, double bottom, double top, int segments);
