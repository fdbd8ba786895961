#include "tools/texture_bitmaps/finishes.h"

#include "tools/texture_bitmaps/sphere_map.h"
#include "tools/texture_bitmaps/studio.h"

#include <cstdint>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int paletteEntries = 256;
// Below the middle of the map: a face turned towards the viewer, or tilted a good way off,
// still reflects the lit ceiling, and only a steep edge meets the dark horizon band.
constexpr double horizonHeight = -0.4;

// A value in [0, 1) that depends only on `n`: the grain of brushed and turned metal.
double hashUnit(int64_t n) {
    uint64_t h = uint64_t(n) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return double(h >> 11) / double(uint64_t(1) << 53);
}

// Smooth one-dimensional value noise in [0, 1).
double noise(double t) {
    double cell = std::floor(t);
    double f = t - cell;
    double a = hashUnit(int64_t(cell));
    double b = hashUnit(int64_t(cell) + 1);
    return a + (b - a) * f * f * (3 - 2 * f);
}

double luminance(Vec3 c) { return 0.2126 * c.x + 0.7152 * c.y + 0.0722 * c.z; }

// Film-like exposure: dark stays tinted by the metal's colour, bright runs to white.
double expose(double light) { return 1 - std::exp(-light); }

uint8_t toByte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Polished metal of colour `albedo` reflecting `studio`, with `finish` scaling the light.
Bitmap metal(int size, const Studio& studio, Vec3 albedo, double exposure,
             const std::function<double(double px, double py)>& finish) {
    std::vector<Vec3> image = renderSphereMap(size, [&](Vec3 direction, double px, double py) {
        Vec3 light = studio.radiance(direction) * (exposure * finish(px, py)) * albedo;
        return Vec3{expose(light.x), expose(light.y), expose(light.z)};
    });
    Bitmap bitmap;
    bitmap.size = size;
    for (Vec3 c : image) {
        bitmap.rgb.insert(bitmap.rgb.end(), {toByte(c.x), toByte(c.y), toByte(c.z)});
    }
    return bitmap;
}

StudioLight softBox(Vec3 direction, double halfWidth, double halfHeight, double softness, double intensity,
                    Vec3 colour = {1, 1, 1}) {
    return StudioLight{direction, halfWidth, halfHeight, softness, false, intensity, colour};
}

StudioLight roundLight(Vec3 direction, double radius, double softness, double intensity, Vec3 colour = {1, 1, 1}) {
    return StudioLight{direction, radius, radius, softness, true, intensity, colour};
}

}  // namespace

Bitmap goldStudio(int size) {
    const Vec3 warmWhite{1.0, 0.95, 0.86};
    Studio studio;
    studio.horizonCeiling = {0.55, 0.42, 0.25};
    studio.zenith = {0.85, 0.78, 0.62};
    studio.horizonFloor = {0.38, 0.26, 0.13};
    studio.nadir = {0.18, 0.12, 0.06};
    studio.bandCentre = horizonHeight;
    studio.bandWidth = 0.07;
    studio.bandDarkness = 0.93;
    studio.warmSide = 0.45;
    studio.lights = {
        softBox({-0.55, 0.45, 0.7}, 0.45, 0.30, 0.12, 2.2, warmWhite),  // key light, upper left
        softBox({0.85, 0.05, 0.35}, 0.07, 0.90, 0.05, 2.0, warmWhite),  // tall strip on the right
        roundLight({0.1, 1.0, -0.1}, 0.5, 0.25, 1.0, warmWhite),        // overhead
        softBox({0.0, 0.25, -1.0}, 1.2, 0.08, 0.06, 1.3, warmWhite),    // rim strip behind
        roundLight({0.3, 0.5, 0.8}, 0.05, 0.03, 5.0),                   // a small bright lamp
        softBox({-0.3, -0.7, 0.6}, 0.60, 0.25, 0.20, 0.5, warmWhite),   // bounce card below
    };
    return metal(size, studio, {1.0, 0.76, 0.33}, 1.7, [](double, double) { return 1.0; });
}

Bitmap darkSteel(int size) {
    const Vec3 steelTint{0.80, 0.86, 0.95};
    const double exposure = 1.2;
    Studio studio;
    studio.horizonCeiling = {0.32, 0.34, 0.38};
    studio.zenith = {0.55, 0.58, 0.62};
    studio.horizonFloor = {0.12, 0.12, 0.13};
    studio.nadir = {0.05, 0.05, 0.06};
    studio.bandCentre = horizonHeight;
    studio.bandWidth = 0.09;
    studio.bandDarkness = 0.95;
    studio.lights = {
        softBox({-0.5, 0.5, 0.7}, 0.35, 0.25, 0.08, 1.6),
        softBox({0.8, 0.0, 0.4}, 0.05, 0.80, 0.04, 1.4),
        softBox({0.0, 0.2, -1.0}, 1.2, 0.06, 0.05, 0.8),
        softBox({0.3, -0.6, 0.7}, 0.50, 0.20, 0.20, 0.35),  // bounce card below
    };
    std::vector<Vec3> image = renderSphereMap(size, [&](Vec3 direction, double, double) {
        return Vec3{expose(exposure * luminance(studio.radiance(direction))), 0, 0};
    });
    // One ramp of exposed light: entry i is the steel colour where exposure gives i / 255.
    Bitmap bitmap;
    bitmap.size = size;
    for (int i = 0; i < paletteEntries; ++i) {
        double unlit = 1 - double(i) / (paletteEntries - 1);
        for (double tint : {steelTint.x, steelTint.y, steelTint.z}) {
            bitmap.palette.push_back(toByte(1 - std::pow(unlit, tint)));
        }
    }
    for (Vec3 c : image) {
        bitmap.indices.push_back(toByte(c.x));
    }
    return bitmap;
}

Bitmap turnedSilver(int size) {
    Studio studio;
    studio.horizonCeiling = {0.60, 0.60, 0.62};
    studio.zenith = {0.90, 0.90, 0.92};
    studio.horizonFloor = {0.25, 0.25, 0.26};
    studio.nadir = {0.12, 0.12, 0.13};
    studio.bandCentre = horizonHeight;
    studio.bandWidth = 0.10;
    studio.bandDarkness = 0.80;
    studio.lights = {
        softBox({-0.6, 0.3, 0.75}, 0.50, 0.40, 0.15, 1.4),
        roundLight({0.0, 1.0, 0.0}, 0.6, 0.3, 0.8),
        softBox({0.7, -0.2, 0.5}, 0.10, 0.60, 0.08, 1.0),
    };
    // Concentric rings of slightly varying polish, wobbling a little around the circle.
    auto rings = [](double px, double py) {
        double radius = std::sqrt(px * px + py * py);
        double angle = std::atan2(py, px);
        return 0.9 + 0.2 * noise(radius * 220 + 3 * noise((angle + pi) * 8));
    };
    return metal(size, studio, {0.94, 0.95, 0.97}, 1.5, rings);
}

Bitmap genevaStripes(int size) {
    Studio studio;
    studio.horizonCeiling = {0.50, 0.49, 0.47};
    studio.zenith = {0.80, 0.79, 0.76};
    studio.horizonFloor = {0.20, 0.19, 0.18};
    studio.nadir = {0.10, 0.10, 0.09};
    studio.bandCentre = horizonHeight;
    studio.bandWidth = 0.08;
    studio.bandDarkness = 0.85;
    studio.lights = {
        softBox({0.55, 0.4, 0.75}, 0.40, 0.30, 0.12, 1.5),
        softBox({-0.8, 0.1, 0.4}, 0.06, 0.70, 0.05, 1.2),
        softBox({0.0, 0.25, -1.0}, 1.2, 0.07, 0.05, 0.9),
    };
    // Bands across the plate at 35 degrees, each curved and brightest along its middle, with a
    // fine grain along the bands.
    const double stripeAngle = 35 * pi / 180;
    const double bandsAcross = 5;
    auto stripes = [=](double px, double py) {
        double along = px * std::cos(stripeAngle) + py * std::sin(stripeAngle);
        double across = -px * std::sin(stripeAngle) + py * std::cos(stripeAngle);
        double band = across * bandsAcross + 0.6 * along * along;
        double sheen = std::sin(pi * (band - std::floor(band)));
        return 0.8 + 0.35 * sheen * sheen + 0.08 * (noise(across * 400) - 0.5);
    };
    return metal(size, studio, {0.88, 0.86, 0.82}, 1.2, stripes);
}
