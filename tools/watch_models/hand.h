#pragma once

#include "extrusion.h"

// A hand pointing to 12 (+y) from a round boss at the origin: a blade that swells to its
// widest point and runs to a tip, and a tail that may end in a counterweight disc. A disc may
// sit on the blade too: the mark of a seconds hand, that tells it from the others at a glance.
struct HandSpec {
    double length = 1.0;       // boss centre to tip
    double halfWidth = 0.06;   // at the widest point of the blade
    double widestAt = 0.6;     // fraction of the length
    double tipHalfWidth = 0;   // 0: a pointed tip
    double neckHalfWidth = 0.03;
    double bossRadius = 0.08;
    double tail = 0;           // boss centre to the tail's end, 0 for none
    double tailHalfWidth = 0.02;
    double counterweightRadius = 0;
    int bladeSegments = 4;     // per side, along the swelling curve
    int bossSegments = 10;     // per side of the boss
    int counterweightSegments = 8;
    double bladeDiscRadius = 0;
    double bladeDiscAt = 0.8;  // fraction of the length
    int bladeDiscSegments = 4;
};

Contour handOutline(const HandSpec& spec);

// Texels of the gold bitmap that hands show without reflections, so that each hand keeps its
// own shade where hands cross: the key light's highlight, pale warm gold and a rich orange gold
// (the darker bronze below the horizon read as a shadow on a dark dial).
constexpr Vec2 kBrightGold{0.35, 0.63};
constexpr Vec2 kWarmGold{0.5, 0.85};
constexpr Vec2 kRichGold{0.15, 0.72};
