/*
 * Builds small watch fittings from lathed profiles. A slotted screw head is two half domes, each
 * closed by the flat face of its cut and by its underside, pushed apart across the slot, with a
 * flat slot floor laid between them; the whole head is then turned to the slot angle and placed. A
 * jewel is a single faceted cone of rim, shoulder and apex.
 */
#include "fittings.h"

#include "extrusion.h"
#include "lathe.h"

namespace {

constexpr int kHalfHeadSegments = 7;

}  // namespace

void addScrewHead(Mesh& mesh, Vec2 at, double seat, double radius, double slotAngle)
{
    // For radius 1: a head 0.55 high, a slot 0.24 wide, its floor 0.1925 above the seat.
    double height = radius * 0.55;
    double slotHalf = radius * 0.12;
    double slotFloor = seat + height * 0.35;
    std::vector<ProfilePoint> dome{{radius, seat}, {radius, seat + height * 0.45},
                                   {radius * 0.7, seat + height * 0.9, true}, {0, seat + height}};
    Mesh head;
    for (int half = 0; half < 2; ++half) {
        Mesh part;
        // Half 0 covers the +y side, angles 0 to pi; half 1 the -y side, pi to 2 pi.
        lathe(part, dome, {kHalfHeadSegments, kPi * half, kPi});
        // The flat face where the slot cuts the dome, looking into the slot.
        Vec3 facing{0, half == 0 ? -1.0 : 1.0, 0};
        // One quad per profile segment fills the dome's cross-section at y = 0, u across the
        // diameter and v up the height; the last quad reaches the axis, where two of its points
        // meet.
        for (std::size_t i = 0; i + 1 < dome.size(); ++i) {
            Corner c[4];
            Vec3 p[4] = {{dome[i].radius, 0, dome[i].height}, {dome[i + 1].radius, 0, dome[i + 1].height},
                         {-dome[i + 1].radius, 0, dome[i + 1].height}, {-dome[i].radius, 0, dome[i].height}};
            for (int k = 0; k < 4; ++k) {
                c[k] = {part.vertexAt(p[k]), facing, {p[k].x / radius * 0.5 + 0.5, (p[k].z - seat) / height}};
            }
            part.addTriangle(c[0], c[1], c[2], facing);
            part.addTriangle(c[0], c[2], c[3], facing);
        }
        // Its underside closes the half-head on the points it already has.
        Contour base;
        // Eight points along the half circle at the seat; the tessellator closes it along the
        // diameter.
        for (int i = 0; i <= kHalfHeadSegments; ++i) {
            base.push_back(polar(radius, kPi * half + kPi * i / kHalfHeadSegments));
        }
        std::vector<Vec2> under = tessellate({base});
        Vec3 down{0, 0, -1};
        for (std::size_t i = 0; i + 2 < under.size(); i += 3) {
            Corner c[3];
            for (int k = 0; k < 3; ++k) {
                c[k] = {part.vertexAt({under[i + k].x, under[i + k].y, seat}), down,
                        under[i + k] * (0.5 / radius)};
            }
            part.addTriangle(c[0], c[1], c[2], down);
        }
        // Half 0 moves to +y and half 1 to -y, opening a gap two slot halves wide.
        head.append(part, Affine::translation({0, half == 0 ? slotHalf : -slotHalf, 0}));
    }
    // Only the top cap is made: a floor across the gap at slotFloor, seen from above; 0.98 keeps
    // its ends just inside the rim.
    extrude(head, {rectangleContour({0, 0}, radius * 0.98, slotHalf, 0)},
            {.bottom = seat, .top = slotFloor, .bottomCap = false, .sides = false});
    // Rotation comes first so the slot turns about the head's own axis before it moves to `at`.
    mesh.append(head, Affine::rotationZ(slotAngle).then(Affine::translation({at.x, at.y, 0})));
}

void addJewel(Mesh& mesh, Vec2 at, double seat, double radius)
{
    constexpr int kFacets = 7;
    Mesh jewel;
    // A full turn of seven facets, from the rim up through the shoulder to the apex on the axis.
    lathe(jewel, {{radius, seat}, {radius * 0.7, seat + radius * 0.4}, {0, seat + radius * 0.5}}, {kFacets});
    mesh.append(jewel, Affine::translation({at.x, at.y, 0}));
}
