/*
 * Sweeps a (radius, height) profile about the z axis into a mesh. Each profile segment, at each
 * angular step, becomes a quad of two triangles; its corner normals come from the segment's
 * normal, averaged with the neighbour at smooth points and turned to the corner's angle. Texture u
 * runs across the sweep and v along the profile's arc length. flatRing and solidRing build the
 * profiles for two common rings.
 */
#include "lathe.h"

#include <cmath>

namespace {

// Normal of a profile segment in the (radius, height) plane: its right-hand side.
Vec2 segmentNormal(const ProfilePoint& a, const ProfilePoint& b)
{
    Vec2 d{b.radius - a.radius, b.height - a.height};
    double len = length(d);
    // A zero-length segment faces straight up.
    return len > 0 ? Vec2{d.y / len, -d.x / len} : Vec2{0, 1};
}

// `point` is one end of `segment`; at a smooth point the normal of the segment on its other side
// is added, while the profile's two ends keep their own segment's normal.
Vec2 pointNormal(const std::vector<ProfilePoint>& profile, std::size_t point, std::size_t segment)
{
    Vec2 own = segmentNormal(profile[segment], profile[segment + 1]);
    if (!profile[point].smooth) {
        return own;
    }
    Vec2 sum = own;
    if (point > 0 && point - 1 != segment) {
        sum = sum + segmentNormal(profile[point - 1], profile[point]);
    }
    if (point + 1 < profile.size() && point != segment) {
        sum = sum + segmentNormal(profile[point], profile[point + 1]);
    }
    return sum * (1.0 / length(sum));
}

Vec3 around(double radius, double height, double angle)
{
    return {radius * std::cos(angle), radius * std::sin(angle), height};
}

}  // namespace

void lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, const LatheSweep& sweep)
{
    std::vector<double> along(profile.size(), 0.0);
    for (std::size_t i = 1; i < profile.size(); ++i) {
        along[i] = along[i - 1] + std::hypot(profile[i].radius - profile[i - 1].radius,
                                             profile[i].height - profile[i - 1].height);
    }
    // v is arc length as a fraction, 0 at the first point and 1 at the last; a profile of zero
    // length divides by 1.
    double total = along.back() > 0 ? along.back() : 1.0;
    for (std::size_t s = 0; s + 1 < profile.size(); ++s) {
        Vec2 n0 = pointNormal(profile, s, s);
        Vec2 n1 = pointNormal(profile, s + 1, s);
        Vec2 facing2 = segmentNormal(profile[s], profile[s + 1]);
        for (int k = 0; k < sweep.segments; ++k) {
            double a0 = sweep.startAngle + sweep.sweepAngle * k / sweep.segments;
            double a1 = sweep.startAngle + sweep.sweepAngle * (k + 1) / sweep.segments;
            double mid = (a0 + a1) / 2;
            // The segment's normal turned to the middle of the quad's arc.
            Vec3 facing{facing2.x * std::cos(mid), facing2.x * std::sin(mid), facing2.y};
            auto corner = [&](std::size_t p, double angle, Vec2 n, double u) {
                return Corner{mesh.vertexAt(around(profile[p].radius, profile[p].height, angle)),
                              normalized(Vec3{n.x * std::cos(angle), n.x * std::sin(angle), n.y}),
                              Vec2{u, along[p] / total}};
            };
            double u0 = double(k) / sweep.segments, u1 = double(k + 1) / sweep.segments;
            Corner p00 = corner(s, a0, n0, u0), p01 = corner(s, a1, n0, u1);
            Corner p10 = corner(s + 1, a0, n1, u0), p11 = corner(s + 1, a1, n1, u1);
            // On the axis one of the two triangles collapses and the mesh drops it.
            mesh.addTriangle(p00, p01, p11, facing);
            mesh.addTriangle(p00, p11, p10, facing);
        }
    }
}

void flatRing(Mesh& mesh, double inner, double outer, double height, bool facingUp, int segments)
{
    // Running outer to inner, the segment's right-hand normal is (0, 1), so the ring faces up;
    // inner to outer it faces down.
    ProfilePoint a{outer, height}, b{inner, height};
    if (facingUp) {
        lathe(mesh, {a, b}, {segments});
    } else {
        lathe(mesh, {b, a}, {segments});
    }
}

void solidRing(Mesh& mesh, double inner, double outer, double bottom, double top, int segments)
{
    // The closed loop runs up the outside, inward over the top, down the inside and back along the
    // bottom, so every right-hand normal points out of the ring; no point is smooth, so all four
    // edges stay sharp.
    std::vector<ProfilePoint> profile{{outer, bottom}, {outer, top}, {inner, top}, {inner, bottom}, {outer, bottom}};
    lathe(mesh, profile, {segments});
}
