#include "gear.h"

#include <cmath>
#include <span>

namespace {

// One tooth as (fraction of the pitch from its centre, fraction of its depth): a straight
// flank that rounds over into the tip, as watch wheels are cut.
constexpr Vec2 kRoundedTooth[] = {{-0.25, 0.0}, {-0.2, 0.5}, {-0.13, 0.88}, {0.0, 1.0},
                                  {0.13, 0.88}, {0.2, 0.5},  {0.25, 0.0}};
// Fewer points for small wheels, where the rounding is too small to see.
constexpr Vec2 kPlainTooth[] = {{-0.25, 0.0}, {-0.17, 0.7}, {0.0, 1.0}, {0.17, 0.7}, {0.25, 0.0}};
constexpr Vec2 kBluntTooth[] = {{-0.25, 0.0}, {-0.12, 1.0}, {0.12, 1.0}, {0.25, 0.0}};

// Tooth depth about the pitch circle, in modules: out to the tip, and in to the root with room
// for the other wheel's tip.
constexpr double kAddendum = 1.0;
constexpr double kDedendum = 1.25;

// The points of one tooth of that form.
std::span<const Vec2> toothPoints(ToothForm form)
{
    switch (form) {
    case ToothForm::Plain:
        return kPlainTooth;
    case ToothForm::Blunt:
        return kBluntTooth;
    case ToothForm::Rounded:
        break;
    }
    return kRoundedTooth;
}

Contour toothedOutline(const GearSpec& spec)
{
    Contour outline;
    double pitch = 2 * kPi / spec.teeth;
    double depth = spec.tipRadius - spec.rootRadius;
    for (int k = 0; k < spec.teeth; ++k) {
        // Tooth 0 stands at 12 o'clock (+y), turned on by the phase.
        double centre = kPi / 2 + spec.phase - k * pitch;
        for (Vec2 p : toothPoints(spec.tooth)) {
            outline.push_back(polar(spec.rootRadius + p.y * depth, centre - p.x * pitch));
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

GearSpec pitched(GearSpec spec, double pitchRadius)
{
    double module = 2 * pitchRadius / spec.teeth;
    spec.tipRadius = pitchRadius + kAddendum * module;
    spec.rootRadius = pitchRadius - kDedendum * module;
    return spec;
}

double meshingPhase(const GearSpec& a, Vec2 pivotA, int teethB, Vec2 pivotB)
{
    // Counted in tooth pitches from the line of centres, a's nearest tooth and b's nearest space
    // move by equal and opposite amounts each frame: their sum must be a whole number.
    Vec2 line = pivotB - pivotA;
    double towardB = std::atan2(line.y, line.x);
    double pitchA = 2 * kPi / a.teeth, pitchB = 2 * kPi / teethB;
    double toothOfA = (kPi / 2 + a.phase - towardB) / pitchA;
    return towardB + kPi / 2 + pitchB / 2 - pitchB * toothOfA;
}
