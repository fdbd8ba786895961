#pragma once

#include "mesh.h"

// A screw head standing on z = `seat`: a domed head split by a slot turned `slotAngle`
// (radians) from the x axis.
void addScrewHead(Mesh& mesh, Vec2 at, double seat, double radius, double slotAngle);

// A faceted jewel standing on z = `seat`, its table up.
void addJewel(Mesh& mesh, Vec2 at, double seat, double radius);
