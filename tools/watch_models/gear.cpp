#include "gear.h"

#include <cmath>

namespace {

// One tooth as (fraction of the pitch from its centre, fraction of its depth): a straight
// flank that rounds over into the tip, as watch wheels are cut.
constexpr Vec2 kRoundedTooth[] = {{-0.25, 0.0}, {-0.2, 0.5}, {-0.13, 0.88}, {0.0, 1.0},
                                  {0.13, 0.88}, {0.2, 0.5},  {0.25, 0.0}};
// Fewer points for small wheels, where the rounding is too small to see.
constexpr Vec2 kPlainTooth[] = {{-0.25, 0.0}, {-0.17, 0.7}, {0.0, 1.0}, {0.17, 0.7}, {0.25, 0.0}};

Contour toothedOutline(const GearSpec& spec)
{
    Contour outline;
    double pitch = 2 * kPi / spec.teeth;
    double depth = spec.tipRadius - spec.rootRadius;
    for (int k = 0; k < spec.teeth; ++k) {
        // Tooth 0 stands at 12 o'clock (+y), turned on by the phase.
        double centre = kPi / 2 + spec.phase - k * pitch;
        auto add = [&](Vec2 p) { outline.push_back(polar(spec.rootRadius + p.y * depth, centre - p.x * pitch)); };
        if (spec.roundedTeeth) {
            for (Vec2 p : kRoundedTooth) {
                add(p);
            }
        } else {
            for (Vec2 p : kPlainTooth) {
                add(p);
            }
        }
    }
    return outline;
}

}  // namespace

Contour spokeWindow(const GearSpec& spec, double from, double to)
{
    double inner = spec.hubRadius, outer = spec.rootRadius - spec.rimWidth;
    double halfWidth = spec.spokeWidth / 2;
    double outerFrom = from + halfWidth / outer, outerTo = to - halfWidth / outer;
    double innerFrom = from + halfWidth / inner, innerTo = to - halfWidth / inner;
    Contour window;
    int n = spec.windowArcSegments;
    for (int i = 0; i <= n; ++i) {
        window.push_back(polar(outer, outerFrom + (outerTo - outerFrom) * i / n));
    }
    // The inner arc is shorter; fewer points keep the window's triangles well shaped.
    int m = std::max(1, n / 2);
    for (int i = 0; i <= m; ++i) {
        window.push_back(polar(inner, innerTo + (innerFrom - innerTo) * i / m));
    }
    return window;
}

Shape gearShape(const GearSpec& spec)
{
    Shape shape{toothedOutline(spec)};
    for (int s = 0; s < spec.spokes; ++s) {
        double from = kPi / 2 + 2 * kPi * s / spec.spokes;
        shape.push_back(spokeWindow(spec, from, from + 2 * kPi / spec.spokes));
    }
    if (spec.boreRadius > 0) {
        shape.push_back(circleContour({0, 0}, spec.boreRadius, spec.boreSegments));
    }
    return shape;
}
