#pragma once

#include "tools/texture_bitmaps/vec3.h"

#include <vector>

// A photographer's studio as seen from a polished object: a ceiling and a floor of graded
// colour meeting in a dark band at the horizon, and soft-edged light boxes. Directions are in
// eye space: +Y up, +Z towards the viewer.
struct StudioLight {
    Vec3 direction;            // centre of the light, need not be unit length
    double halfWidth = 0.2;    // half sizes on the plane one unit away from the eye
    double halfHeight = 0.2;
    double softness = 0.05;    // width of the blurred edge
    bool round = false;
    double intensity = 1;
    Vec3 colour{1, 1, 1};
};

struct Studio {
    Vec3 horizonCeiling;   // ceiling colour just above the horizon band
    Vec3 zenith;           // ceiling colour straight up
    Vec3 horizonFloor;     // floor colour just below the band
    Vec3 nadir;            // floor colour straight down
    double bandCentre = 0;     // height of the dark horizon band (Y of the direction)
    double bandWidth = 0.06;
    double bandDarkness = 0.9; // 1 is black at its middle
    double warmSide = 0;       // shifts the colour towards amber on the -X side, by this much
    std::vector<StudioLight> lights;

    // Light arriving from `direction` (unit length); may exceed 1 inside a light box.
    Vec3 radiance(Vec3 direction) const;
};
