/*
 * Builds solids from flat shapes: contours are first reoriented by how deeply they nest, then the
 * GLU tessellator fills the shape with triangles that become the top and bottom caps, and each
 * contour's edges become side-wall quads between the two heights. Tessellation runs through C
 * callbacks that share one TessContext, whose point store holds every input and combined vertex at
 * a fixed address the tessellator keeps pointers to, and whose triangle list collects the emitted
 * vertices three per triangle.
 */
#include "extrusion.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

struct TessContext {
    // A deque never moves its elements on push_back, so the pointers given to gluTessVertex stay
    // valid while onCombine adds more.
    std::deque<std::array<GLdouble, 3>> points;  // stable addresses for the tessellator
    std::vector<Vec2> triangles;
};

#ifndef CALLBACK
#define CALLBACK
#endif

// Begin and end carry nothing: with an edge-flag callback set, the output is only separate
// triangles, so every three vertices make one.
void CALLBACK onBegin(GLenum) {}
void CALLBACK onEnd() {}
// Asking for edge flags makes the tessellator emit plain triangles only.
void CALLBACK onEdgeFlag(GLboolean) {}

void CALLBACK onVertex(void* vertex, void* data)
{
    auto* context = static_cast<TessContext*>(data);
    auto* p = static_cast<GLdouble*>(vertex);
    // Only x and y are kept; every input point has z = 0.
    context->triangles.push_back({p[0], p[1]});
}

// A vertex made where edges cross is stored with the rest and its own address returned as its
// data, so onVertex reads it like any other; the neighbour weights are not needed.
void CALLBACK onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* context = static_cast<TessContext*>(data);
    context->points.push_back({coords[0], coords[1], coords[2]});
    *out = context->points.back().data();
}

// Even-odd ray test toward +x: each edge that straddles p's height and lies to its right flips the
// result; the straddle test ensures a.y != b.y before the division.
bool inside(Vec2 p, const Contour& contour)
{
    bool in = false;
    // j trails i, starting at the last point, so the closing edge is tested too; an empty contour
    // runs no pass.
    for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
        const Vec2& a = contour[i];
        const Vec2& b = contour[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            in = !in;
        }
    }
    return in;
}

// Tests only the contour's first point, so it counts correctly only for contours that do not
// cross: a hole in an outline is 1 deep, an island in that hole 2.
int nestingDepth(const Shape& shape, std::size_t index)
{
    int depth = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (i != index && inside(shape[index].front(), shape[i])) {
            ++depth;
        }
    }
    return depth;
}

Vec2 outwardNormal(Vec2 a, Vec2 b)
{
    Vec2 d = b - a;
    double len = length(d);
    // The right-hand perpendicular, unit length: edge (0,0) to (1,0) gives (0,-1), out of a
    // counter-clockwise square and, for a clockwise hole, into the hole, away from the material.
    return {d.y / len, -d.x / len};
}

void addCaps(Mesh& mesh, const Shape& shape, const Extrusion& e)
{
    std::vector<Vec2> triangles = tessellate(shape);
    // With the defaults, plane point (0.2, -0.1) maps to texel (0.7, 0.4).
    auto uv = [&](Vec2 p) { return Vec2{p.x * e.uvScale + e.uvOrigin.x, p.y * e.uvScale + e.uvOrigin.y}; };
    // The i + 2 bound ignores an incomplete trailing triangle.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (int side = 0; side < 2; ++side) {
            bool up = side == 0;
            if ((up && !e.topCap) || (!up && !e.bottomCap)) {
                continue;
            }
            double z = up ? e.top : e.bottom;
            Vec3 n{0, 0, up ? 1.0 : -1.0};
            Corner c[3];
            for (int k = 0; k < 3; ++k) {
                Vec2 p = triangles[i + k];
                c[k] = {mesh.vertexAt({p.x, p.y, z}), n, uv(p)};
            }
            mesh.addTriangle(c[0], c[1], c[2], n);
        }
    }
}

void addSides(Mesh& mesh, const Contour& contour, const Extrusion& e)
{
    std::size_t n = contour.size();
    std::vector<Vec2> edgeNormal(n);
    double perimeter = 0;
    for (std::size_t i = 0; i < n; ++i) {
        edgeNormal[i] = outwardNormal(contour[i], contour[(i + 1) % n]);
        perimeter += length(contour[(i + 1) % n] - contour[i]);
    }
    // The dot of two adjacent unit normals is the cosine of the turn: at 25 degrees (0.906) a
    // square's 90-degree corners stay sharp, while a 24-segment circle, turning 15 degrees, is
    // smoothed.
    double smoothCos = std::cos(e.smoothAngle);
    // Normal at the start (end = false) or end of edge i.
    auto cornerNormal = [&](std::size_t i, bool end) {
        // At the end of edge i the other edge is the next one; at its start, the previous one.
        std::size_t other = end ? (i + 1) % n : (i + n - 1) % n;
        Vec2 a = edgeNormal[i], b = edgeNormal[other];
        if (a.x * b.x + a.y * b.y < smoothCos) {
            return Vec3{a.x, a.y, 0};
        }
        // Two unit normals sum to their bisector, and both edges that meet at the corner compute
        // the same one, so the wall shades without a seam.
        return normalized(Vec3{a.x + b.x, a.y + b.y, 0});
    };
    double along = 0;
    double height = e.top - e.bottom;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = contour[i], b = contour[(i + 1) % n];
        double next = along + length(b - a);
        Vec3 na = cornerNormal(i, false), nb = cornerNormal(i, true);
        // u runs 0 to 1 once round the perimeter; v is height in plane units.
        double s0 = along / perimeter, s1 = next / perimeter;
        Corner a0{mesh.vertexAt({a.x, a.y, e.bottom}), na, {s0, 0}};
        Corner a1{mesh.vertexAt({a.x, a.y, e.top}), na, {s0, height}};
        Corner b0{mesh.vertexAt({b.x, b.y, e.bottom}), nb, {s1, 0}};
        Corner b1{mesh.vertexAt({b.x, b.y, e.top}), nb, {s1, height}};
        Vec3 facing{edgeNormal[i].x, edgeNormal[i].y, 0};
        // The quad a0 b0 b1 a1 is split on its a0-b1 diagonal.
        mesh.addTriangle(a0, b0, b1, facing);
        mesh.addTriangle(a0, b1, a1, facing);
        along = next;
    }
}

}  // namespace

// Shoelace formula: half the sum of the cross products of consecutive points, the closing edge
// included.
double signedArea(const Contour& contour)
{
    double area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        area += cross(contour[i], contour[(i + 1) % contour.size()]);
    }
    return area / 2;
}

Shape oriented(const Shape& shape)
{
    Shape result = shape;
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Odd depth means a hole.
        bool hole = nestingDepth(shape, i) % 2 == 1;
        // A contour is reversed when its area sign disagrees with its role; a zero area counts as
        // counter-clockwise.
        if ((signedArea(result[i]) < 0) != hole) {
            std::reverse(result[i].begin(), result[i].end());
        }
    }
    return result;
}

std::vector<Vec2> tessellate(const Shape& shape)
{
    TessContext context;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(CALLBACK*)()>(onBegin));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(CALLBACK*)()>(onEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<void(CALLBACK*)()>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(CALLBACK*)()>(onVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(CALLBACK*)()>(onCombine));
    // Odd winding fills by parity, so holes stay empty whichever way the contours run.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // Fixing the normal at +z keeps the tessellator from estimating the plane and makes its
    // triangles counter-clockwise seen from +z.
    gluTessNormal(tess, 0, 0, 1);
    // Points are stored in the order the loop below hands them over, so `next` walks the store in
    // step with the contours.
    for (const Contour& contour : shape) {
        for (const Vec2& p : contour) {
            context.points.push_back({p.x, p.y, 0});
        }
    }
    gluTessBeginPolygon(tess, &context);
    std::size_t next = 0;
    for (const Contour& contour : shape) {
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i < contour.size(); ++i, ++next) {
            gluTessVertex(tess, context.points[next].data(), context.points[next].data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    // The triangles hold copies of the points, so the store may go when the context does.
    gluDeleteTess(tess);
    return context.triangles;
}

void extrude(Mesh& mesh, const Shape& shape, const Extrusion& extrusion)
{
    // Orienting first makes each wall's right-hand normal face out of the solid, holes included.
    Shape ordered = oriented(shape);
    addCaps(mesh, ordered, extrusion);
    for (const Contour& contour : ordered) {
        if (!extrusion.sides) {
            break;
        }
        addSides(mesh, contour, extrusion);
    }
}

Contour circleContour(Vec2 centre, double radius, int segments)
{
    Contour c;
    for (int i = 0; i < segments; ++i) {
        c.push_back(centre + polar(radius, 2 * kPi * i / segments));
    }
    return c;
}

Contour transformed(const Contour& contour, Vec2 offset, double clockwiseAngle)
{
    Contour c;
    for (const Vec2& p : contour) {
        c.push_back(rotateClockwise(p, clockwiseAngle) + offset);
    }
    return c;
}

Contour rectangleContour(Vec2 centre, double halfWidth, double halfHeight, double clockwiseAngle)
{
    // Counter-clockwise before turning, so it needs no reorienting as an outline.
    Contour box{{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    return transformed(box, centre, clockwiseAngle);
}
