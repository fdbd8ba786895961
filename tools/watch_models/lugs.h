#pragma once

#include "extrusion.h"

// Four lugs, two at 12 and two at 6 o'clock, `spacing` apart across the dial. `side` is a lug
// seen from the side: (distance from the centre, height); it narrows to `tipScale` of
// `halfWidth` at its far end.
struct LugSpec {
    Contour side;
    double halfWidth = 0.2;
    double spacing = 2.5;
    double tipScale = 0.75;
};

void addLugs(Mesh& mesh, const LugSpec& spec);
