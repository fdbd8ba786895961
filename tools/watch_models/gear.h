#pragma once

#include "extrusion.h"

// Rounded: straight flanks rounding over into the tip, as watch wheels are cut. Plain: fewer
// points, for small wheels. Blunt: straight flanks and a flat tip, the fewest points.
enum class ToothForm { Rounded, Plain, Blunt };

// A wheel with watch-style teeth, spoked between hub and rim, flat in the xy plane.
struct GearSpec {
    int teeth = 30;
    double tipRadius = 1.0;
    double rootRadius = 0.9;
    ToothForm tooth = ToothForm::Rounded;
    int spokes = 0;  // 0: a solid disc
    double rimWidth = 0.12;
    double hubRadius = 0.2;
    double spokeWidth = 0.08;
    int windowArcSegments = 6;  // per arc of a window between spokes
    double boreRadius = 0;      // 0: no hole at the centre
    int boreSegments = 12;
    double phase = 0;  // turns tooth 0 this far counter-clockwise from 12 o'clock (radians)
};

Shape gearShape(const GearSpec& spec);

// The wheel with tip and root set about a pitch circle of this radius: teeth of the module
// (pitch diameter over tooth count) that two wheels must share to mesh.
GearSpec pitched(GearSpec spec, double pitchRadius);

// The phase for wheel b, pivoted at pivotB, that sets its teeth into the spaces of wheel a on the
// line between the pivots, for two wheels turning in opposite senses at rates inverse to their
// tooth counts (each turned from its phase by its rate times the same frame count).
double meshingPhase(const GearSpec& a, Vec2 pivotA, int teethB, Vec2 pivotB);

// The opening between two spokes, from angle `from` to `to` (counter-clockwise, radians).
Contour spokeWindow(const GearSpec& spec, double from, double to);
