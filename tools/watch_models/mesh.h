#pragma once

#include "vec.h"

#include <array>
#include <cstddef>
#include <map>
#include <vector>

// One triangle corner: a shared position, and its own normal and texture coordinates
// (the file keeps normals per corner, so hard edges need no duplicated positions).
struct Corner {
    int vertex = 0;
    Vec3 normal;
    Vec2 uv;
};

struct Triangle {
    std::array<Corner, 3> corners;
};

// An affine map: linear part in rows, then translation.
struct Affine {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 offset;

    Vec3 point(Vec3 p) const;
    Vec3 normal(Vec3 n) const;
    static Affine translation(Vec3 t);
    static Affine scaling(Vec3 s);
    // Rotation counter-clockwise about the z axis (seen from +z).
    static Affine rotationZ(double angle);
    Affine then(const Affine& next) const;
};

// A triangle mesh whose equal positions are welded into one vertex.
class Mesh {
public:
    int vertexAt(Vec3 p);
    // Adds a triangle, ordering its corners counter-clockwise as seen from `facing`.
    void addTriangle(Corner a, Corner b, Corner c, Vec3 facing);
    // A flat triangle with one normal given by its winding (a, b, c counter-clockwise).
    void addFlat(Vec3 a, Vec3 b, Vec3 c, Vec2 uvA, Vec2 uvB, Vec2 uvC);
    void append(const Mesh& other, const Affine& transform = {});
    void transform(const Affine& transform);
    // Moves every vertex; normals stay as they were, so only gentle bends belong here.
    template <typename Move>
    void warp(Move move)
    {
        for (Vec3& v : vertices_) {
            v = move(v);
        }
        welded_.clear();
    }

    // Gives every corner the normal that `turn` makes of its own: what the lights and the
    // sphere map see, without moving the surface.
    template <typename Turn>
    void turnNormals(Turn turn)
    {
        for (Triangle& t : triangles_) {
            for (Corner& c : t.corners) {
                c.normal = turn(c.normal);
            }
        }
    }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Triangle>& triangles() const { return triangles_; }

    // Adds triangles by splitting the largest ones until there are `target`; false if over.
    bool padTriangles(std::size_t target);
    // Gives up to `count` reused corners a position of their own; returns how many it gave.
    int unweldCorners(int count);

private:
    void splitAtCentroid(std::size_t index);
    void splitLongestEdge(std::size_t index);
    std::size_t largestTriangle(bool boundaryOnly) const;
    double area(const Triangle& t) const;

    std::vector<Vec3> vertices_;
    std::vector<Triangle> triangles_;
    std::map<std::array<long long, 3>, int> welded_;
};
