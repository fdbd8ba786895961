#pragma once

#include "extrusion.h"

// A wheel with rounded watch-style teeth, spoked between hub and rim, flat in the xy plane.
struct GearSpec {
    int teeth = 30;
    double tipRadius = 1.0;
    double rootRadius = 0.9;
    bool roundedTeeth = true;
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

// The opening between two spokes, from angle `from` to `to` (counter-clockwise, radians).
Contour spokeWindow(const GearSpec& spec, double from, double to);
