#include "lugs.h"

#include <algorithm>

void addLugs(Mesh& mesh, const LugSpec& spec)
{
    Mesh lug;
    extrude(lug, {spec.side}, {.bottom = -spec.halfWidth, .top = spec.halfWidth, .smoothAngle = degrees(35)});
    double root = spec.side.front().x, tip = root;
    for (const Vec2& p : spec.side) {
        root = std::min(root, p.x);
        tip = std::max(tip, p.x);
    }
    // Narrow towards the tip; the taper is gentle, so the side normals stay close enough.
    lug.warp([&](Vec3 p) {
        double along = (p.x - root) / (tip - root);
        return Vec3{p.x, p.y, p.z * (1 - (1 - spec.tipScale) * along)};
    });
    Affine standUp;
    standUp.m = {0, 0, 1, 1, 0, 0, 0, 1, 0};  // across the lug becomes x, outwards y, height z
    for (int end = 0; end < 2; ++end) {
        for (double x : {-spec.spacing / 2, spec.spacing / 2}) {
            mesh.append(lug, standUp.then(Affine::translation({x, 0, 0})).then(Affine::rotationZ(end * kPi)));
        }
    }
}
