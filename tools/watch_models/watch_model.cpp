/*
 * Packs a WatchModel into the bytes of a MilkShape 3D file, and beforehand pads its meshes to
 * fixed counts. fitCounts changes the model in place so each group reaches its triangle target and
 * the model its exact vertex total. encodeMs3d writes the header, vertices, triangles, groups,
 * materials and an animation block through one Writer, in that order. Groups are flattened into
 * single vertex and triangle lists, with each group's local indices offset by the sizes of the
 * groups before it.
 */
#include "watch_model.h"

#include <cstring>

namespace {

constexpr char kIdentifier[] = "MS3D000000";
constexpr std::int32_t kVersion = 4;
constexpr int kNameBytes = 32;
constexpr int kTextureNameBytes = 128;
constexpr std::uint8_t kNoBone = 0xFF;
constexpr std::uint8_t kSmoothingGroup = 1;
// The animation block after the materials: frames per second, current time, frame count.
constexpr float kAnimationFps = 24.0f;
constexpr float kCurrentTime = 1.0f;
constexpr std::int32_t kTotalFrames = 30;

// Appends every value little-endian, byte by byte, whatever the host's byte order.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void i32(std::int32_t v)
    {
        std::uint32_t u;
        // memcpy takes the signed value's bits, so negative numbers go out in two's complement
        // without shifting a signed type.
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i) {
            u8((u >> (8 * i)) & 0xFF);
        }
    }
    void f32(float v)
    {
        std::int32_t i;
        std::memcpy(&i, &v, 4);
        i32(i);
    }
    // A fixed-size text field, NUL-padded.
    void text(const std::string& s, int size)
    {
        for (int i = 0; i < size; ++i) {
            // At most size - 1 characters are copied, so the last byte is always NUL: a
            // 40-character name in a 32-byte field keeps 31 characters.
            u8(i < static_cast<int>(s.size()) && i < size - 1 ? static_cast<std::uint8_t>(s[i]) : 0);
        }
    }
    void colour(const Rgb255& c)
    {
        for (int v : c) {
            // Each 0-255 component becomes 0-1 (204 gives 0.8), and an alpha of 1 follows, so
            // every colour takes 16 bytes.
            f32(v / 255.0f);
        }
        f32(1.0f);
    }
};

void writeVertices(Writer& w, const WatchModel& model)
{
    std::size_t total = 0;
    for (const Group& g : model.groups) {
        total += g.mesh.vertices().size();
    }
    w.u16(static_cast<std::uint16_t>(total));
    for (const Group& g : model.groups) {
        // Counts how many triangle corners refer to each vertex; the count is stored per vertex,
        // capped at 255 to fit one byte.
        std::vector<int> uses(g.mesh.vertices().size(), 0);
        for (const Triangle& t : g.mesh.triangles()) {
            for (const Corner& c : t.corners) {
                ++uses[c.vertex];
            }
        }
        for (std::size_t i = 0; i < g.mesh.vertices().size(); ++i) {
            const Vec3& p = g.mesh.vertices()[i];
            // Flags byte 0, then the position as floats, then the no-bone marker.
            w.u8(0);
            w.f32(static_cast<float>(p.x));
            w.f32(static_cast<float>(p.y));
            w.f32(static_cast<float>(p.z));
            w.u8(kNoBone);
            w.u8(static_cast<std::uint8_t>(std::min(uses[i], 255)));
        }
    }
}

void writeTriangles(Writer& w, const WatchModel& model)
{
    std::size_t total = 0;
    for (const Group& g : model.groups) {
        total += g.mesh.triangles().size();
    }
    w.u16(static_cast<std::uint16_t>(total));
    // Offset of this group's vertices in the combined list, which writeVertices fills in the same
    // group order: if group 0 has 100 vertices, group 1's local vertex 5 is written as 105.
    std::size_t firstVertex = 0;
    for (std::size_t gi = 0; gi < model.groups.size(); ++gi) {
        const Mesh& mesh = model.groups[gi].mesh;
        for (const Triangle& t : mesh.triangles()) {
            w.u16(0);
            for (const Corner& c : t.corners) {
                w.u16(static_cast<std::uint16_t>(firstVertex + c.vertex));
            }
            for (const Corner& c : t.corners) {
                w.f32(static_cast<float>(c.normal.x));
                w.f32(static_cast<float>(c.normal.y));
                w.f32(static_cast<float>(c.normal.z));
            }
            for (const Corner& c : t.corners) {
                w.f32(static_cast<float>(c.uv.x));
            }
            // The file's t runs downwards; the reader turns it back into 1 - t.
            for (const Corner& c : t.corners) {
                w.f32(static_cast<float>(1.0 - c.uv.y));
            }
            w.u8(kSmoothingGroup);
            // Each triangle also records its group's index in one byte.
            w.u8(static_cast<std::uint8_t>(gi));
        }
        firstVertex += mesh.vertices().size();
    }
}

void writeGroups(Writer& w, const WatchModel& model)
{
    w.u16(static_cast<std::uint16_t>(model.groups.size()));
    // Triangles were written group by group, so each group owns one contiguous run of indices
    // starting here.
    std::size_t firstTriangle = 0;
    for (const Group& g : model.groups) {
        w.u8(0);
        w.text(g.name, kNameBytes);
        w.u16(static_cast<std::uint16_t>(g.mesh.triangles().size()));
        for (std::size_t i = 0; i < g.mesh.triangles().size(); ++i) {
            w.u16(static_cast<std::uint16_t>(firstTriangle + i));
        }
        // A material of -1 (none) goes out as byte 255 through the signed-byte cast.
        w.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(g.material)));
        firstTriangle += g.mesh.triangles().size();
    }
}

void writeMaterials(Writer& w, const WatchModel& model)
{
    w.u16(static_cast<std::uint16_t>(model.materials.size()));
    for (const Material& m : model.materials) {
        w.text(m.name, kNameBytes);
        w.colour(m.ambient);
        w.colour(m.diffuse);
        w.colour(m.specular);
        w.colour(m.emissive);
        w.f32(m.shininess);
        w.f32(1.0f);  // transparency: opaque
        w.u8(0);      // mode
        w.text(m.texture, kTextureNameBytes);
        w.text("", kTextureNameBytes);  // no alpha map
    }
}

}  // namespace

bool fitCounts(WatchModel& model, std::string& error)
{
    std::size_t vertices = 0;
    for (Group& g : model.groups) {
        // All groups are checked before returning, so the error message names every group that
        // misses its target.
        if (!g.mesh.padTriangles(g.triangleTarget)) {
            error += "group " + g.name + " has " + std::to_string(g.mesh.triangles().size()) +
                     " triangles, not " + std::to_string(g.triangleTarget) + "; ";
        }
        vertices += g.mesh.vertices().size();
    }
    // The later step is only ever asked for missing vertices, so a total above the target fails
    // here.
    if (vertices > model.vertexTarget) {
        error += std::to_string(vertices) + " vertices, more than " + std::to_string(model.vertexTarget);
    }
    if (!error.empty()) {
        return false;
    }
    // Unshared corners change nothing on screen: the file keeps a normal per corner anyway.
    int missing = static_cast<int>(model.vertexTarget - vertices);
    for (Group& g : model.groups) {
        // Each group unshares up to the remaining shortfall and reports how many vertices it
        // added, so groups earlier in the list are drawn on first.
        missing -= g.mesh.unweldCorners(missing);
    }
    if (missing > 0) {
        error = "could not reach the vertex total; " + std::to_string(missing) + " short";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> encodeMs3d(const WatchModel& model)
{
    Writer w;
    // The 10-character identifier is written without a terminating NUL.
    w.bytes.insert(w.bytes.end(), kIdentifier, kIdentifier + 10);
    w.i32(kVersion);
    writeVertices(w, model);
    writeTriangles(w, model);
    writeGroups(w, model);
    writeMaterials(w, model);
    // The closing animation block and a joint count of zero end the file.
    w.f32(kAnimationFps);
    w.f32(kCurrentTime);
    w.i32(kTotalFrames);
    w.u16(0);  // no joints
    return w.bytes;
}
