/*
 * Welds positions to a 1e-6 grid and keeps a normal and texture coordinates on each triangle
 * corner. Affine maps carry points and normals, and append copies another mesh through a map,
 * welding every copied position into this mesh. padTriangles and unweldCorners then raise the
 * triangle and vertex counts to exact targets by splitting triangles and by duplicating shared
 * positions. After warp clears the weld map, later vertexAt calls no longer find the existing
 * positions.
 */
#include "mesh.h"

#include <cmath>
#include <set>
#include <utility>

namespace {

// Positions closer than this are one vertex.
constexpr double kWeldQuantum = 1e-6;

// Builds the corner at an edge midpoint for splitLongestEdge: it takes the normalized sum of the
// two normals and the mean of the two uvs.
Corner blend(const Corner& a, const Corner& b, int vertex)
{
    return {vertex, normalized(a.normal + b.normal), (a.uv + b.uv) * 0.5};
}

}  // namespace

Vec3 Affine::point(Vec3 p) const
{
    return Vec3{m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                m[6] * p.x + m[7] * p.y + m[8] * p.z} + offset;
}

// The cofactor matrix is det times the inverse transpose, so a negative det would reverse the
// normal. For scaling({-1, 1, 1}), det is -1 and C maps (1,0,0) to itself; after the flip the
// result is (-1,0,0), the mirrored normal.
Vec3 Affine::normal(Vec3 n) const
{
    // Cofactor matrix: the inverse transpose up to the determinant's scale.
    std::array<double, 9> c{m[4] * m[8] - m[5] * m[7], m[5] * m[6] - m[3] * m[8], m[3] * m[7] - m[4] * m[6],
                            m[2] * m[7] - m[1] * m[8], m[0] * m[8] - m[2] * m[6], m[1] * m[6] - m[0] * m[7],
                            m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5], m[0] * m[4] - m[1] * m[3]};
    double det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
    Vec3 r{c[0] * n.x + c[1] * n.y + c[2] * n.z, c[3] * n.x + c[4] * n.y + c[5] * n.z,
           c[6] * n.x + c[7] * n.y + c[8] * n.z};
    return normalized(det < 0 ? r * -1.0 : r);
}

Affine Affine::translation(Vec3 t)
{
    Affine a;
    a.offset = t;
    return a;
}

Affine Affine::scaling(Vec3 s)
{
    Affine a;
    a.m = {s.x, 0, 0, 0, s.y, 0, 0, 0, s.z};
    return a;
}

Affine Affine::rotationZ(double angle)
{
    Affine a;
    double c = std::cos(angle), s = std::sin(angle);
    a.m = {c, -s, 0, s, c, 0, 0, 0, 1};
    return a;
}

// The result applies this map first and then `next`: its linear part is next.m times m, and its
// offset is this offset carried through next.
Affine Affine::then(const Affine& next) const
{
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i * 3 + j] = next.m[i * 3] * m[j] + next.m[i * 3 + 1] * m[3 + j] + next.m[i * 3 + 2] * m[6 + j];
        }
    }
    r.offset = next.point(offset);
    return r;
}

// Each coordinate is divided by the quantum and rounded, and positions with equal keys share one
// index. For example, x = 0.0000004 and x = 0 both give key 0.
int Mesh::vertexAt(Vec3 p)
{
    std::array<long long, 3> key{std::llround(p.x / kWeldQuantum), std::llround(p.y / kWeldQuantum),
                                 std::llround(p.z / kWeldQuantum)};
    auto found = welded_.find(key);
    if (found != welded_.end()) {
        return found->second;
    }
    vertices_.push_back(p);
    int index = static_cast<int>(vertices_.size()) - 1;
    welded_.emplace(key, index);
    return index;
}

// The winding test runs before the duplicate check. A collinear triangle with three distinct
// vertices gives a zero dot product, is never swapped and is kept.
void Mesh::addTriangle(Corner a, Corner b, Corner c, Vec3 facing)
{
    Vec3 face = cross(vertices_[b.vertex] - vertices_[a.vertex], vertices_[c.vertex] - vertices_[a.vertex]);
    if (dot(face, facing) < 0) {
        std::swap(b, c);
    }
    if (a.vertex == b.vertex || b.vertex == c.vertex || a.vertex == c.vertex) {
        return;  // degenerate after welding
    }
    triangles_.push_back(Triangle{{a, b, c}});
}

// Because the facing is the triangle's own normal, the winding a, b, c is kept.
void Mesh::addFlat(Vec3 a, Vec3 b, Vec3 c, Vec2 uvA, Vec2 uvB, Vec2 uvC)
{
    Vec3 n = normalized(cross(b - a, c - a));
    addTriangle({vertexAt(a), n, uvA}, {vertexAt(b), n, uvB}, {vertexAt(c), n, uvC}, n);
}

// Each copied position is welded through this mesh's map, so shared seams merge. Vertices of
// `other` that no triangle uses are not copied, and copied triangles skip the degenerate check
// that addTriangle makes.
void Mesh::append(const Mesh& other, const Affine& transform)
{
    for (const Triangle& t : other.triangles_) {
        Triangle copy = t;
        for (Corner& corner : copy.corners) {
            corner.vertex = vertexAt(transform.point(other.vertices_[corner.vertex]));
            corner.normal = transform.normal(corner.normal);
        }
        triangles_.push_back(copy);
    }
}

// The mesh is rebuilt by appending into an empty mesh, so the weld map is fresh and unused
// vertices are dropped.
void Mesh::transform(const Affine& transform)
{
    Mesh moved;
    moved.append(*this, transform);
    *this = std::move(moved);
}

double Mesh::area(const Triangle& t) const
{
    const Vec3& a = vertices_[t.corners[0].vertex];
    return length(cross(vertices_[t.corners[1].vertex] - a, vertices_[t.corners[2].vertex] - a)) * 0.5;
}

// An open edge is an unordered vertex pair that exactly one triangle uses. The function returns
// triangles_.size() when no triangle qualifies, which happens for an empty mesh or for a closed
// one with boundaryOnly set.
std::size_t Mesh::largestTriangle(bool boundaryOnly) const
{
    std::set<std::pair<int, int>> boundary;
    if (boundaryOnly) {
        std::map<std::pair<int, int>, int> uses;
        for (const Triangle& t : triangles_) {
            for (int i = 0; i < 3; ++i) {
                int a = t.corners[i].vertex, b = t.corners[(i + 1) % 3].vertex;
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
        }
        for (const auto& [edge, count] : uses) {
            if (count == 1) {
                boundary.insert(edge);
            }
        }
    }
    std::size_t best = triangles_.size();
    double bestArea = -1;
    for (std::size_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& t = triangles_[i];
        bool eligible = !boundaryOnly;
        for (int k = 0; k < 3 && !eligible; ++k) {
            int a = t.corners[k].vertex, b = t.corners[(k + 1) % 3].vertex;
            eligible = boundary.count({std::min(a, b), std::max(a, b)}) > 0;
        }
        // The strict comparison keeps the earliest triangle among equal areas.
        if (eligible && area(t) > bestArea) {
            bestArea = area(t);
            best = i;
        }
    }
    return best;
}

// The result is two more triangles around a new centre vertex. That vertex is appended directly
// and is never entered in the weld map.
void Mesh::splitAtCentroid(std::size_t index)
{
    Triangle t = triangles_[index];
    const auto& c = t.corners;
    Vec3 centre = (vertices_[c[0].vertex] + vertices_[c[1].vertex] + vertices_[c[2].vertex]) * (1.0 / 3.0);
    vertices_.push_back(centre);  // never welded: a fresh interior point
    Corner mid{static_cast<int>(vertices_.size()) - 1, normalized(c[0].normal + c[1].normal + c[2].normal),
               (c[0].uv + c[1].uv + c[2].uv) * (1.0 / 3.0)};
    triangles_[index] = Triangle{{c[0], c[1], mid}};
    triangles_.push_back(Triangle{{c[1], c[2], mid}});
    triangles_.push_back(Triangle{{c[2], c[0], mid}});
}

// Edge i runs from corner i to corner i+1, and ties keep the first. The result is one more
// triangle, but a neighbour across the split edge keeps the edge whole.
void Mesh::splitLongestEdge(std::size_t index)
{
    Triangle t = triangles_[index];
    int longest = 0;
    double longestLength = -1;
    for (int i = 0; i < 3; ++i) {
        double len = length(vertices_[t.corners[(i + 1) % 3].vertex] - vertices_[t.corners[i].vertex]);
        if (len > longestLength) {
            longestLength = len;
            longest = i;
        }
    }
    const Corner& a = t.corners[longest];
    const Corner& b = t.corners[(longest + 1) % 3];
    const Corner& c = t.corners[(longest + 2) % 3];
    vertices_.push_back((vertices_[a.vertex] + vertices_[b.vertex]) * 0.5);
    Corner mid = blend(a, b, static_cast<int>(vertices_.size()) - 1);
    triangles_[index] = Triangle{{a, mid, c}};
    triangles_.push_back(Triangle{{mid, b, c}});
}

// For example, with 10 triangles and a target of 15, two centroid splits give 14 and one edge
// split gives 15. A target equal to the current count returns true and changes nothing.
bool Mesh::padTriangles(std::size_t target)
{
    if (triangles_.size() > target || (triangles_.empty() && target > 0)) {
        return false;
    }
    while (target - triangles_.size() >= 2) {
        splitAtCentroid(largestTriangle(false));
    }
    if (triangles_.size() < target) {
        // One odd triangle: split an open edge where the mesh has one, so no crack can show.
        std::size_t index = largestTriangle(true);
        // A closed mesh has no open edge, so the index equals size and the largest triangle
        // overall is used.
        splitLongestEdge(index < triangles_.size() ? index : largestTriangle(false));
    }
    return true;
}

// The first corner to reference a vertex keeps it, and each later reference gets a copy of the
// position until `count` is reached. Two triangles sharing an edge can give at most 2.
int Mesh::unweldCorners(int count)
{
    std::vector<bool> used(vertices_.size(), false);
    int given = 0;
    for (Triangle& t : triangles_) {
        for (Corner& corner : t.corners) {
            if (given == count) {
                return given;
            }
            if (!used[corner.vertex]) {
                used[corner.vertex] = true;
                continue;
            }
            vertices_.push_back(vertices_[corner.vertex]);
            corner.vertex = static_cast<int>(vertices_.size()) - 1;
            ++given;
        }
    }
    return given;
}
