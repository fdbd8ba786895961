// The two shipped watch models, read back with a walk of their own (not the program's
// reader): their tables, their geometry, where the hands and the date sit, and that the
// generator makes the same bytes every time.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Vec {
    float x, y, z;
};

struct FileTriangle {
    std::array<std::uint16_t, 3> vertices;
    std::array<Vec, 3> normals;
    std::uint8_t group;
};

struct FileGroup {
    std::string name;
    std::vector<std::uint16_t> triangles;
    int material;
};

struct FileMaterial {
    std::string name;
    std::array<float, 16> colours;  // ambient, diffuse, specular, emissive
    float shininess;
    std::string texture;
};

struct FileModel {
    std::int32_t version = 0;
    std::vector<Vec> vertices;
    std::vector<FileTriangle> triangles;
    std::vector<FileGroup> groups;
    std::vector<FileMaterial> materials;
    std::string rest;  // everything after the materials
};

// Reads little-endian fields front to back; running off the end throws.
class Walk {
public:
    explicit Walk(const std::string& bytes) : bytes_(bytes) {}
    const char* take(std::size_t n)
    {
        if (at_ + n > bytes_.size()) {
            throw std::runtime_error("file ends early");
        }
        at_ += n;
        return bytes_.data() + at_ - n;
    }
    template <typename T>
    T read()
    {
        T value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }
    Vec vec() { return {read<float>(), read<float>(), read<float>()}; }
    std::string text(std::size_t n)
    {
        const char* p = take(n);
        return std::string(p, strnlen(p, n));
    }
    std::string rest() { return bytes_.substr(at_); }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

Vec sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec crossOf(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dotOf(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

FileModel parse(const std::string& bytes)
{
    Walk w(bytes);
    FileModel m;
    if (std::string(w.take(10), 10) != "MS3D000000") {
        throw std::runtime_error("not a MilkShape 3D file");
    }
    m.version = w.read<std::int32_t>();
    m.vertices.resize(w.read<std::uint16_t>());
    for (Vec& v : m.vertices) {
        w.take(1);
        v = w.vec();
        w.take(2);
    }
    m.triangles.resize(w.read<std::uint16_t>());
    for (FileTriangle& t : m.triangles) {
        w.take(2);
        for (auto& v : t.vertices) {
            v = w.read<std::uint16_t>();
        }
        for (Vec& n : t.normals) {
            n = w.vec();
        }
        w.take(24 + 1);  // s, t, smoothing group
        t.group = w.read<std::uint8_t>();
    }
    m.groups.resize(w.read<std::uint16_t>());
    for (FileGroup& g : m.groups) {
        w.take(1);
        g.name = w.text(32);
        g.triangles.resize(w.read<std::uint16_t>());
        for (auto& t : g.triangles) {
            t = w.read<std::uint16_t>();
        }
        g.material = w.read<std::int8_t>();
    }
    m.materials.resize(w.read<std::uint16_t>());
    for (FileMaterial& mat : m.materials) {
        mat.name = w.text(32);
        for (float& c : mat.colours) {
            c = w.read<float>();
        }
        mat.shininess = w.read<float>();
        w.take(5);  // transparency, mode
        mat.texture = w.text(128);
        w.take(128);
    }
    m.rest = w.rest();
    return m;
}

struct ExpectedGroup {
    const char* name;
    int triangles;
    int material;
};

struct ExpectedMaterial {
    const char* name;
    std::array<int, 12> rgb;  // ambient, diffuse, specular, emissive numerators over 255
    float shininess;
    const char* texture;
};

struct ExpectedModel {
    const char* file;
    int vertices;
    int triangles;
    std::vector<ExpectedGroup> groups;
    std::vector<ExpectedMaterial> materials;
};

const ExpectedModel kVarnholt{
    "watch0.ms3d",
    8073,
    11778,
    {{"g1", 8542, 0}, {"gray", 384, 2}, {"hptr", 72, 0}, {"m2", 444, 3}, {"m1", 348, 3}, {"m3", 222, 3},
     {"mptr", 72, 0}, {"sPart", 84, 3}, {"smPtr", 104, 0}, {"white", 624, 1}, {"shestern", 512, 3},
     {"sPtr", 64, 0}, {"obod", 306, 0}},
    {{"gold", {251, 251, 251, 204, 204, 204, 255, 255, 255, 255, 255, 255}, 0, ".\\gold-Modified.bmp"},
     {"white", {94, 113, 103, 26, 26, 26, 253, 253, 253, 21, 21, 21}, 50, ""},
     {"gray", {0, 43, 121, 29, 29, 29, 0, 0, 0, 0, 0, 0}, 0, ""},
     {"metal", {255, 255, 255, 204, 204, 204, 255, 255, 255, 255, 255, 255}, 0, ".\\dark_me-Modified.bmp"}},
};

const ExpectedModel kQuessant{
    "watch1.ms3d",
    6820,
    11386,
    {{"default", 0, -1}, {"body1", 508, 2}, {"body2", 452, 3}, {"body3", 172, 3}, {"body11", 320, 2},
     {"bolts", 1794, 4}, {"dateBox", 108, 1}, {"digits", 2600, 5}, {"jewels", 68, 6}, {"logo", 534, 1},
     {"obod", 430, 1}, {"ticks", 240, 4}, {"gear1", 1104, 1}, {"gear2", 2244, 1}, {"gear3", 720, 1},
     {"mPtr", 36, 1}, {"hPtr", 36, 1}, {"sPtr", 20, 1}},
    {{"black", {51, 51, 51, 8, 8, 8, 0, 0, 0, 0, 0, 0}, 0, ""},
     {"Gold", {51, 51, 51, 204, 204, 204, 0, 0, 0, 0, 0, 0}, 0, ".\\gold-Modified.bmp"},
     {"Me1", {51, 51, 51, 204, 204, 204, 0, 0, 0, 0, 0, 0}, 0, ".\\me1.bmp"},
     {"Me2", {51, 51, 51, 204, 204, 204, 0, 0, 0, 0, 0, 0}, 0, ".\\me2.bmp"},
     {"Chrome", {51, 51, 51, 204, 204, 204, 0, 0, 0, 0, 0, 0}, 0, ".\\dark_me-Modified.bmp"},
     {"white", {51, 51, 51, 249, 249, 249, 0, 0, 0, 0, 0, 0}, 0, ""},
     {"Jewels", {51, 51, 51, 233, 29, 34, 0, 0, 0, 0, 0, 0}, 0, ".\\gold-Modified.bmp"}},
};

std::string modelPath(const char* file) { return std::string(QUILLOMB_BINARY_DIR) + "/assets/" + file; }

FileModel load(const ExpectedModel& expected) { return parse(testsupport::readFile(modelPath(expected.file))); }

// Animation speed 24, current time 1, 30 frames, no joints.
std::string trailingBytes()
{
    std::string bytes(14, '\0');
    float fps = 24, time = 1;
    std::int32_t frames = 30;
    std::memcpy(&bytes[0], &fps, 4);
    std::memcpy(&bytes[4], &time, 4);
    std::memcpy(&bytes[8], &frames, 4);
    return bytes;
}

TEST(WatchModels, MatchTheirTables)
{
    for (const ExpectedModel* expected : {&kVarnholt, &kQuessant}) {
        SCOPED_TRACE(expected->file);
        FileModel m = load(*expected);
        EXPECT_EQ(m.version, 4);
        EXPECT_EQ(m.vertices.size(), std::size_t(expected->vertices));
        EXPECT_EQ(m.triangles.size(), std::size_t(expected->triangles));
        ASSERT_EQ(m.groups.size(), expected->groups.size());
        for (std::size_t i = 0; i < m.groups.size(); ++i) {
            SCOPED_TRACE(expected->groups[i].name);
            EXPECT_EQ(m.groups[i].name, expected->groups[i].name);
            EXPECT_EQ(m.groups[i].triangles.size(), std::size_t(expected->groups[i].triangles));
            EXPECT_EQ(m.groups[i].material, expected->groups[i].material);
        }
        ASSERT_EQ(m.materials.size(), expected->materials.size());
        for (std::size_t i = 0; i < m.materials.size(); ++i) {
            const ExpectedMaterial& e = expected->materials[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(m.materials[i].name, e.name);
            for (int c = 0; c < 4; ++c) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(m.materials[i].colours[c * 4 + k], e.rgb[c * 3 + k] / 255.0f) << "colour " << c;
                }
                EXPECT_EQ(m.materials[i].colours[c * 4 + 3], 1.0f) << "alpha " << c;
            }
            EXPECT_EQ(m.materials[i].shininess, e.shininess);
            EXPECT_EQ(m.materials[i].texture, e.texture);
        }
        EXPECT_EQ(m.rest, trailingBytes());
    }
}

TEST(WatchModels, GeometryIsWellFormed)
{
    for (const ExpectedModel* expected : {&kVarnholt, &kQuessant}) {
        SCOPED_TRACE(expected->file);
        FileModel m = load(*expected);
        std::vector<int> owner(m.triangles.size(), -1);
        for (std::size_t g = 0; g < m.groups.size(); ++g) {
            for (std::uint16_t t : m.groups[g].triangles) {
                ASSERT_LT(t, m.triangles.size());
                EXPECT_EQ(owner[t], -1) << "triangle " << t << " in two groups";
                owner[t] = static_cast<int>(g);
                EXPECT_EQ(m.triangles[t].group, g);
            }
        }
        EXPECT_EQ(std::count(owner.begin(), owner.end(), -1), 0) << "triangles in no group";
        for (const FileTriangle& t : m.triangles) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_LT(t.vertices[c], m.vertices.size());
                const Vec& n = t.normals[c];
                EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-4);
            }
            EXPECT_TRUE(t.vertices[0] != t.vertices[1] && t.vertices[1] != t.vertices[2] &&
                        t.vertices[0] != t.vertices[2]);
            // Counter-clockwise seen from the side the normals give.
            Vec face = crossOf(sub(m.vertices[t.vertices[1]], m.vertices[t.vertices[0]]),
                               sub(m.vertices[t.vertices[2]], m.vertices[t.vertices[0]]));
            Vec normals{t.normals[0].x + t.normals[1].x + t.normals[2].x, t.normals[0].y + t.normals[1].y + t.normals[2].y,
                        t.normals[0].z + t.normals[1].z + t.normals[2].z};
            EXPECT_GE(dotOf(face, normals), 0.0f);
        }
    }
}

TEST(WatchModels, EveryGroupShowsItsFrontToTheCamera)
{
    // A group whose faces all turn away from the renderer's camera was built inside out. Closed
    // parts show about half their surface, flat ones nearly all; the case band seen from the
    // front shows the least.
    struct Case {
        const ExpectedModel* model;
        Vec camera;
    };
    for (const Case& c : {Case{&kVarnholt, {0, 14.1, 14.1}}, Case{&kQuessant, {0, -10, 30}}}) {
        SCOPED_TRACE(c.model->file);
        FileModel m = load(*c.model);
        for (const FileGroup& g : m.groups) {
            float total = 0, facing = 0;
            for (std::uint16_t index : g.triangles) {
                const FileTriangle& t = m.triangles[index];
                const Vec& a = m.vertices[t.vertices[0]];
                Vec face = crossOf(sub(m.vertices[t.vertices[1]], a), sub(m.vertices[t.vertices[2]], a));
                float area = std::sqrt(dotOf(face, face));
                total += area;
                if (dotOf(face, sub(c.camera, a)) > 0) {
                    facing += area;
                }
            }
            if (total > 0) {
                EXPECT_GT(facing / total, 0.1f) << g.name;
            }
        }
    }
}

// A hand's extent along the dial normal and along the 12 o'clock direction.
struct HandExtent {
    float low = 1e9f, high = -1e9f;  // along the normal
    float reach = -1e9f, tail = 1e9f;  // along 12 o'clock
    float halfWidth = 0, widestAt = 0;  // across the blade, ahead of the pivot
};

HandExtent measure(const FileModel& m, int group, Vec normal, Vec twelve)
{
    HandExtent e;
    const Vec across = crossOf(normal, twelve);
    for (std::uint16_t t : m.groups[group].triangles) {
        for (std::uint16_t v : m.triangles[t].vertices) {
            const Vec& p = m.vertices[v];
            float up = dotOf(p, normal);
            float out = dotOf(p, twelve);
            e.low = std::min(e.low, up);
            e.high = std::max(e.high, up);
            e.reach = std::max(e.reach, out);
            e.tail = std::min(e.tail, out);
            float side = std::fabs(dotOf(p, across));
            if (out > 0 && side > e.halfWidth) {
                e.halfWidth = side;
                e.widestAt = out;
            }
        }
    }
    return e;
}

TEST(WatchModels, HandsPointToTwelveAndStackWithoutTouching)
{
    struct Case {
        const ExpectedModel* model;
        std::vector<int> hands;  // bottom to top
        Vec normal, twelve;
    };
    const Case cases[] = {{&kVarnholt, {2, 6, 11}, {0, 1, 0}, {0, 0, -1}},
                          {&kQuessant, {16, 15, 17}, {0, 0, 1}, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model->file);
        FileModel m = load(*c.model);
        float below = -1e9f;
        for (int group : c.hands) {
            SCOPED_TRACE(m.groups[group].name);
            HandExtent e = measure(m, group, c.normal, c.twelve);
            EXPECT_GT(e.reach, -2 * e.tail) << "the hand must point to 12";
            EXPECT_GT(e.low, below) << "the hand must sit above the one below it";
            below = e.high;
        }
        // The seconds hand carries a disc far out on its blade: where the other hands taper.
        HandExtent seconds = measure(m, c.hands.back(), c.normal, c.twelve);
        EXPECT_GT(seconds.widestAt, 0.6f * seconds.reach);
    }
}

// The highest surface of the fixed groups over points of the date's text, along the normal.
float highestOver(const FileModel& m, const std::vector<int>& groups, const std::vector<std::array<float, 2>>& points,
                  bool dialFacesY)
{
    auto plane = [&](const Vec& p) { return dialFacesY ? std::array<float, 3>{p.x, p.z, p.y} : std::array<float, 3>{p.x, p.y, p.z}; };
    float highest = -1e9f;
    for (int g : groups) {
        for (std::uint16_t t : m.groups[g].triangles) {
            auto a = plane(m.vertices[m.triangles[t].vertices[0]]);
            auto b = plane(m.vertices[m.triangles[t].vertices[1]]);
            auto c = plane(m.vertices[m.triangles[t].vertices[2]]);
            float det = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
            if (std::fabs(det) < 1e-9f) {
                continue;
            }
            for (const auto& p : points) {
                float u = ((p[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (p[1] - a[1])) / det;
                float v = ((b[0] - a[0]) * (p[1] - a[1]) - (p[0] - a[0]) * (b[1] - a[1])) / det;
                if (u >= 0 && v >= 0 && u + v <= 1) {
                    highest = std::max(highest, a[2] + u * (b[2] - a[2]) + v * (c[2] - a[2]));
                }
            }
        }
    }
    return highest;
}

TEST(WatchModels, DateDigitsHaveRoomInTheDial)
{
    // Digits span about one em across (two of them) and 0.68 em up from the baseline.
    std::vector<std::array<float, 2>> em;
    for (float a = -0.5f; a <= 0.5f; a += 0.1f) {
        for (float b = 0.0f; b <= 0.68f; b += 0.085f) {
            em.push_back({a, b});
        }
    }
    {
        // Model 0: at (1.1, 1.4) on the dial, 0.6 em, turned 40 degrees clockwise seen from above;
        // the back of the digits is at y = 0.02.
        SCOPED_TRACE("watch0");
        float c = std::cos(40 * 3.14159265f / 180), s = std::sin(40 * 3.14159265f / 180);
        std::vector<std::array<float, 2>> points;
        for (const auto& p : em) {
            float right = 0.6f * p[0], up = 0.6f * p[1];
            // In the plane (x, z): right is (cos, sin) turned from +x, up is (sin, -cos) from -z.
            points.push_back({1.1f + right * c + up * s, 1.4f + right * s - up * c});
        }
        FileModel m = load(kVarnholt);
        EXPECT_LE(highestOver(m, {0, 1, 7, 9, 12}, points, true), 0.02f);
    }
    {
        // Model 1: at (4.0, -0.35), 1.2 em, upright; the back of the digits is at z = 0.09.
        SCOPED_TRACE("watch1");
        std::vector<std::array<float, 2>> points;
        for (const auto& p : em) {
            points.push_back({4.0f + 1.2f * p[0], -0.35f + 1.2f * p[1]});
        }
        FileModel m = load(kQuessant);
        EXPECT_LE(highestOver(m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, points, false), 0.09f);
    }
}

// A wheel's toothed rim as the renderer turns it: the outline of its side walls at the height
// where the teeth reach furthest, in the plane the wheel turns in.
struct WheelOutline {
    std::vector<std::array<double, 2>> points;  // (angle, radius), sorted by angle
    double tip = 0;
    int teeth = 0;
    double low = 1e9, high = -1e9;  // the rim's extent along the axis

    // The rim's radius at an angle, between the outline's points.
    double radiusAt(double angle) const
    {
        auto after = std::lower_bound(points.begin(), points.end(), std::array<double, 2>{angle, -1.0});
        const auto& b = after == points.end() ? points.front() : *after;
        const auto& a = after == points.begin() ? points.back() : *(after - 1);
        double span = std::remainder(b[0] - a[0], 2 * M_PI);
        double t = span > 0 ? std::remainder(angle - a[0], 2 * M_PI) / span : 0;
        return a[1] + t * (b[1] - a[1]);
    }
};

// Plane coordinates (u, v) in which a turn about the axis by a positive angle runs from u to v.
std::array<double, 2> inPlane(const Vec& p, int axis)
{
    return axis == 2 ? std::array<double, 2>{p.x, p.y} : std::array<double, 2>{p.z, p.x};
}
double alongAxis(const Vec& p, int axis) { return axis == 2 ? p.z : p.y; }

WheelOutline wheelOutline(const FileModel& m, const std::string& group, int axis, double outlineFrom)
{
    std::vector<Vec> walls;
    for (const FileGroup& g : m.groups) {
        if (g.name != group) {
            continue;
        }
        for (std::uint16_t index : g.triangles) {
            const FileTriangle& t = m.triangles[index];
            bool upright = true;
            for (const Vec& n : t.normals) {
                upright = upright && std::fabs(alongAxis(n, axis)) < 0.1;
            }
            for (int c = 0; c < 3 && upright; ++c) {
                walls.push_back(m.vertices[t.vertices[c]]);
            }
        }
    }
    WheelOutline w;
    double height = 0;
    for (const Vec& p : walls) {
        auto uv = inPlane(p, axis);
        double r = std::hypot(uv[0], uv[1]);
        if (r > w.tip + 1e-5 || (r > w.tip - 1e-5 && alongAxis(p, axis) > height)) {
            w.tip = std::max(w.tip, r);
            height = alongAxis(p, axis);
        }
    }
    std::vector<double> tipAngles;
    for (const Vec& p : walls) {
        auto uv = inPlane(p, axis);
        double r = std::hypot(uv[0], uv[1]), angle = std::atan2(uv[1], uv[0]);
        if (r > outlineFrom) {
            w.low = std::min(w.low, alongAxis(p, axis));
            w.high = std::max(w.high, alongAxis(p, axis));
        }
        if (std::fabs(alongAxis(p, axis) - height) < 1e-4 && r > outlineFrom) {
            w.points.push_back({angle, r});
            if (r > w.tip - 1e-4) {
                tipAngles.push_back(angle);
            }
        }
    }
    std::sort(w.points.begin(), w.points.end());
    std::sort(tipAngles.begin(), tipAngles.end());
    w.teeth = static_cast<int>(std::unique(tipAngles.begin(), tipAngles.end(),
                                           [](double a, double b) { return b - a < 1e-4; }) -
                               tipAngles.begin());
    return w;
}

// A wheel as the renderer draws it: pivot in the plane, scale across the axis, and degrees a
// frame about the axis (positive: from u toward v).
struct PlacedWheel {
    const char* group;
    std::array<double, 2> pivot;
    double scale;
    double rate;
    double outlineFrom;  // radius (in the model) inside which the rim's outline is not sought
};

// The points of one wheel's rim that reach into the other's must fall in its tooth spaces.
double deepestOverlap(const WheelOutline& a, const PlacedWheel& pa, const WheelOutline& b, const PlacedWheel& pb,
                      double frame)
{
    double turnA = pa.rate * frame * M_PI / 180, turnB = pb.rate * frame * M_PI / 180;
    double deepest = 0;
    for (const auto& point : b.points) {
        double angle = point[0] + turnB;
        double u = pb.pivot[0] + pb.scale * point[1] * std::cos(angle) - pa.pivot[0];
        double v = pb.pivot[1] + pb.scale * point[1] * std::sin(angle) - pa.pivot[1];
        double r = std::hypot(u, v) / pa.scale;
        if (r < a.tip) {
            deepest = std::max(deepest, pa.scale * (a.radiusAt(std::remainder(std::atan2(v, u) - turnA, 2 * M_PI)) - r));
        }
    }
    return deepest;
}

TEST(WatchModels, MeshingWheelsEngageWithoutCrossingTeeth)
{
    // Neighbouring wheels that the renderer turns in opposite senses at a ratio of tooth counts:
    // their rims must reach into each other (pitch circles touching), their tooth counts go
    // inversely as their rates with teeth of one size, and as the frame counter turns them no
    // tooth of one enters a tooth of the other.
    struct Pair {
        const ExpectedModel* model;
        int axis;  // 1: y (model 0), 2: z (model 1)
        PlacedWheel first, second;
    };
    const Pair pairs[] = {
        {&kVarnholt, 1, {"m2", {0.6, -0.5}, 1, 10, 0.76}, {"shestern", {0, 1}, 1, -12, 0.61}},
        {&kQuessant, 2, {"gear3", {2.2, -1}, 0.8, 1, 0.5}, {"gear3", {2.3, -2}, 0.8, -1, 0.5}},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.first.group) + " and " + pair.second.group);
        FileModel m = load(*pair.model);
        WheelOutline a = wheelOutline(m, pair.first.group, pair.axis, pair.first.outlineFrom);
        WheelOutline b = wheelOutline(m, pair.second.group, pair.axis, pair.second.outlineFrom);
        ASSERT_GT(a.teeth, 0);
        ASSERT_GT(b.teeth, 0);
        EXPECT_NEAR(a.teeth * std::fabs(pair.first.rate), b.teeth * std::fabs(pair.second.rate), 1e-6);
        EXPECT_LT(pair.first.rate * pair.second.rate, 0) << "wheels in mesh turn in opposite senses";
        double toothA = pair.first.scale * a.tip / a.teeth, toothB = pair.second.scale * b.tip / b.teeth;
        EXPECT_NEAR(toothA, toothB, 0.02 * toothA) << "teeth of one size";
        double distance = std::hypot(pair.first.pivot[0] - pair.second.pivot[0], pair.first.pivot[1] - pair.second.pivot[1]);
        double reach = pair.first.scale * a.tip + pair.second.scale * b.tip - distance;
        EXPECT_GT(reach, 0.15 * distance * M_PI / (a.teeth + b.teeth)) << "rims reach into each other";
        double deepest = 0;
        for (double frame = 0; frame < 2160; frame += 0.25) {
            deepest = std::max({deepest, deepestOverlap(a, pair.first, b, pair.second, frame),
                                deepestOverlap(b, pair.second, a, pair.first, frame)});
        }
        EXPECT_LT(deepest, 0.003) << "teeth cross";
    }
}

TEST(WatchModels, WheelsThatOverlapWithoutMeshingTurnAtDifferentHeights)
{
    // Every wheel rim as the renderer places it: where two overlap seen from the dial side and do
    // not mesh, one must pass wholly above the other, or their teeth cut into each other. (The
    // half-size copies that turn inside another copy's bore are left out.)
    struct Copy {
        const char* group;
        std::array<double, 2> pivot;
        double scale;       // across the axis
        double lift;        // along the axis
        double axialScale;
        double outlineFrom;
    };
    struct Case {
        const ExpectedModel* model;
        int axis;
        std::vector<Copy> copies;
        std::vector<std::array<int, 2>> meshing;  // indices into copies
    };
    const Case cases[] = {
        {&kVarnholt,
         1,
         {{"m2", {0.6, -0.5}, 1, 0, 1, 0.76},
          {"m1", {-1.4, -1.1}, 1, 0, 1, 0.4},
          {"shestern", {0, 1}, 1, 0, 1, 0.61},
          {"shestern", {0, 0}, 0.7, 0, 0.2, 0.61},
          {"shestern", {0, 0}, 0.77, -0.06, 0.2, 0.61},
          {"shestern", {1.7, -1}, 0.85, 0, 1, 0.61},
          {"shestern", {1.5, -1.7}, 0.5, 0.05, 3, 0.61},
          {"shestern", {0.5, 0.5}, 0.5, -0.1, 0.5, 0.61},
          {"shestern", {-1.3, -0.4}, 0.5, -0.2, 0.5, 0.61}},
         {{0, 2}}},
        {&kQuessant,
         2,
         {{"gear1", {-2.7, 0.3}, 1, 0, 1, 1.05},
          {"gear2", {0.1, -2.45}, 1, 0, 1, 1.4},
          {"gear2", {2.145, 2.795}, 0.65, 0.195, 0.65, 1.4},
          {"gear3", {0, 0}, 1, 0, 1, 0.5},
          {"gear3", {1.3, 2.3}, 1.2, -0.1, 1, 0.5},
          {"gear3", {2.3, -2}, 0.8, -0.3, 1, 0.5},
          {"gear3", {2.2, -1}, 0.8, -0.2, 1, 0.5},
          {"gear3", {2.3, 0}, 1.2, -0.2, 1.5, 0.5},
          {"gear3", {-1.8, 1}, 1.1, -0.6, 1, 0.5},
          {"gear3", {-0.4, 2.2}, 1.1, -0.2, 1, 0.5}},
         {{5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model->file);
        FileModel m = load(*c.model);
        std::vector<WheelOutline> rims;
        for (const Copy& copy : c.copies) {
            rims.push_back(wheelOutline(m, copy.group, c.axis, copy.outlineFrom));
        }
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            for (std::size_t j = i + 1; j < c.copies.size(); ++j) {
                const Copy &a = c.copies[i], &b = c.copies[j];
                bool meshing = std::find(c.meshing.begin(), c.meshing.end(),
                                         std::array<int, 2>{int(i), int(j)}) != c.meshing.end();
                double distance = std::hypot(a.pivot[0] - b.pivot[0], a.pivot[1] - b.pivot[1]);
                if (meshing || distance >= a.scale * rims[i].tip + b.scale * rims[j].tip) {
                    continue;
                }
                double lowA = a.lift + a.axialScale * rims[i].low, highA = a.lift + a.axialScale * rims[i].high;
                double lowB = b.lift + b.axialScale * rims[j].low, highB = b.lift + b.axialScale * rims[j].high;
                EXPECT_TRUE(highA <= lowB || highB <= lowA)
                    << a.group << " " << i << " at " << lowA << ".." << highA << " and " << b.group << " " << j
                    << " at " << lowB << ".." << highB;
            }
        }
    }
}

TEST(WatchModels, GeneratorMakesTheSameBytesEveryTime)
{
    testsupport::TempDir first, second;
    for (const testsupport::TempDir* dir : {&first, &second}) {
        std::string error;
        const std::vector<std::string> command{WATCH_MODEL_GENERATOR, WATCH_MODEL_FONT, WATCH_MODEL_LETTERING_FONT,
                                               dir->path()};
        ASSERT_EQ(testsupport::runProgram(command, {}, std::chrono::seconds(60), &error),
                  0)
            << error;
    }
    for (const char* file : {"watch0.ms3d", "watch1.ms3d"}) {
        SCOPED_TRACE(file);
        std::string built = testsupport::readFile(modelPath(file));
        EXPECT_TRUE(testsupport::readFile(first.path() + "/" + file) == built);
        EXPECT_TRUE(testsupport::readFile(second.path() + "/" + file) == built);
    }
}

// The face count of each mesh in the listing of `assimp info`: lines "  N (name): [vertices / bones / faces | ...]".
std::vector<int> meshFaces(const std::string& listing)
{
    std::vector<int> faces;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t open = line.find("): [");
        int vertices, bones, count;
        if (open != std::string::npos &&
            std::sscanf(line.c_str() + open + 4, "%d / %d / %d |", &vertices, &bones, &count) == 3) {
            faces.push_back(count);
        }
    }
    return faces;
}

TEST(WatchModels, AnIndependentImporterReadsThem)
{
    // A raw import keeps one mesh per group, in file order (the empty group included).
    for (const ExpectedModel* expected : {&kVarnholt, &kQuessant}) {
        SCOPED_TRACE(expected->file);
        testsupport::Child assimp({"assimp", "info", modelPath(expected->file), "--raw"});
        ASSERT_EQ(assimp.wait(std::chrono::seconds(60)), 0) << assimp.standardError();
        std::string out = assimp.standardOutput();
        std::size_t total = out.find("Faces:");
        ASSERT_NE(total, std::string::npos) << out;
        EXPECT_EQ(std::atoi(out.c_str() + total + 6), expected->triangles);
        std::vector<int> faces = meshFaces(out);
        ASSERT_EQ(faces.size(), expected->groups.size()) << out;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            EXPECT_EQ(faces[i], expected->groups[i].triangles) << expected->groups[i].name;
        }
    }
}

}  // namespace
