/*
 * Renders a sphere map by supersampling: each texel takes 4 × 4 evenly spaced positions in [-1,
 * 1]², turns each into an eye-space reflection direction with sphereMapDirection, passes both the
 * direction and the position to the caller's shader, and stores the mean, row by row.
 */
#include "tools/texture_bitmaps/sphere_map.h"

namespace {

constexpr int samplesPerSide = 4;  // 16 samples smooth the light boxes' edges

}  // namespace

Vec3 sphereMapDirection(double px, double py) {
    double radius = std::sqrt(px * px + py * py);
    if (radius > 1) {
        // Points past the rim are reflected across it along the same ray, e.g. radius 1.2 becomes
        // 0.8, so the image folds back at the circle instead of ending.
        double mirrored = std::max(2 - radius, 0.0);
        px *= mirrored / radius;
        py *= mirrored / radius;
    }
    // The sphere's normal at p, reflecting the eye direction (0, 0, 1).
    double nz = std::sqrt(std::max(1 - px * px - py * py, 0.0));
    // Reflecting the eye vector e = (0, 0, 1) in normal n gives 2(n·e)n − e; the centre sees (0,
    // 0, 1) and the rim (0, 0, −1).
    return Vec3{2 * nz * px, 2 * nz * py, 2 * nz * nz - 1};
}

std::vector<Vec3> renderSphereMap(int size, const Shader& shade) {
    std::vector<Vec3> image;
    image.reserve(size_t(size) * size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Vec3 sum;
            for (int sy = 0; sy < samplesPerSide; ++sy) {
                for (int sx = 0; sx < samplesPerSide; ++sx) {
                    // Sample offsets sit at texel fractions 0.125, 0.375, 0.625 and 0.875; for
                    // size 256, column 0, sx 0 gives px ≈ −0.999.
                    double px = 2 * (column + (sx + 0.5) / samplesPerSide) / size - 1;
                    double py = 2 * (row + (sy + 0.5) / samplesPerSide) / size - 1;
                    sum = sum + shade(sphereMapDirection(px, py), px, py);
                }
            }
            // The sum of 16 samples is scaled by 1/16.
            image.push_back(sum * (1.0 / (samplesPerSide * samplesPerSide)));
        }
    }
    return image;
}
