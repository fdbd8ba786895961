#pragma once

#include "tools/texture_bitmaps/vec3.h"

#include <functional>
#include <vector>

// Where the texels of a sphere map look: GL's sphere-map generation puts the reflection of eye
// direction r at texel position p = (r.x, r.y) / |r + (0, 0, 1)|, p in the unit disc.
using Shader = std::function<Vec3(Vec3 direction, double px, double py)>;

// The eye-space direction seen at texel position (px, py) of [-1, 1]²; positions outside the
// disc are mirrored back inside, so that the picture runs on without a seam where texture
// coordinates other than the sphere map's reach the corners.
Vec3 sphereMapDirection(double px, double py);

// size × size colours, bottom row first, each the mean of 4 × 4 samples of `shade`.
std::vector<Vec3> renderSphereMap(int size, const Shader& shade);
