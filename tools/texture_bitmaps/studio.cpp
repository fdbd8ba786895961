/*
 * Computes studio lighting for a direction: a ceiling or floor gradient split at bandCentre,
 * dimmed by a Gaussian horizon band and tinted amber towards −X, plus each light box's coverage
 * times its colour and intensity.
 */
#include "tools/texture_bitmaps/studio.h"

namespace {

constexpr Vec3 amber{1.0, 0.72, 0.42};

Vec3 mix(Vec3 a, Vec3 b, double t) { return a * (1 - t) + b * t; }

// How much of `light` is seen in `direction`: its face, with a centre a little brighter than
// its edges, and a faint glow around it.
double lightCoverage(const StudioLight& light, Vec3 direction) {
    Vec3 centre = normalized(light.direction);
    double facing = dot(direction, centre);
    // Lights in the opposite hemisphere add nothing; this also keeps the divisions by facing below
    // positive.
    if (facing <= 0) {
        return 0;
    }
    // A near-vertical light would make cross(up, centre) almost zero, so another up vector is
    // chosen.
    Vec3 up = std::abs(centre.y) > 0.95 ? Vec3{0, 0, -1} : Vec3{0, 1, 0};
    Vec3 across = normalized(cross(up, centre));
    Vec3 along = cross(centre, across);
    // a and b are the direction's coordinates on the plane one unit along the light's centre, the
    // units of halfWidth and halfHeight.
    double a = dot(direction, across) / facing;
    double b = dot(direction, along) / facing;
    double face;
    if (light.round) {
        double d = std::sqrt(a * a + b * b);
        // With halfWidth 0.2 and softness 0.05, d ≤ 0.15 gives 1, d = 0.2 gives 0.5 and d ≥ 0.25
        // gives 0.
        face = smoothstep(light.halfWidth + light.softness, light.halfWidth - light.softness, d);
    } else {
        face = smoothstep(light.halfWidth + light.softness, light.halfWidth - light.softness, std::abs(a)) *
               smoothstep(light.halfHeight + light.softness, light.halfHeight - light.softness, std::abs(b));
    }
    double falloff = 1 - 0.25 * (a * a / (light.halfWidth * light.halfWidth) + b * b / (light.halfHeight * light.halfHeight));
    double glowRadius = 2.5 * std::max(light.halfWidth, light.halfHeight);
    double glow = 0.08 * std::exp(-(a * a + b * b) / (glowRadius * glowRadius));
    return face * std::max(falloff, 0.6) + glow;
}

}  // namespace

Vec3 Studio::radiance(Vec3 direction) const {
    double height = direction.y;
    Vec3 base = height >= bandCentre ? mix(horizonCeiling, zenith, std::pow(std::max(height, 0.0), 0.7))
                                     : mix(horizonFloor, nadir, std::min(-height, 1.0));
    double band = (height - bandCentre) / bandWidth;
    // With bandDarkness 0.9 the middle of the band keeps 10% and one bandWidth away about 67%.
    base = base * (1 - bandDarkness * std::exp(-band * band));
    // No warmth for x ≥ 0.3, all of warmSide for x ≤ −0.9.
    double warmth = warmSide * smoothstep(0.3, -0.9, direction.x);
    base = base * mix(Vec3{1, 1, 1}, amber, warmth);
    for (const StudioLight& light : lights) {
        // Lights are added, not blended, so radiance can exceed 1.
        base = base + light.colour * (light.intensity * lightCoverage(light, direction));
    }
    return base;
}
