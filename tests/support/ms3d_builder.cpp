/*
 * Serialises the builder's lists into a MilkShape 3D byte block: identifier, version, then counted
 * sections of vertices, triangles, groups and materials, followed by the raw trailer. Every number
 * is written little-endian one byte at a time, so the output does not depend on host byte order.
 * Names are cut or NUL-padded to their fixed field width. oneTriangle gives a small model that
 * tests can alter field by field before calling bytes().
 */
#include "tests/support/ms3d_builder.h"

#include <cstring>

namespace testsupport {
namespace {

constexpr size_t nameSize = 32;
constexpr size_t textureNameSize = 128;

void put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
void putU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void putU16(std::string& out, uint16_t v) {
    putU8(out, v & 0xFF);
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    putU8(out, v >> 8);
}
void putU32(std::string& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
void putFloat(std::string& out, float f) {
    uint32_t bits;
    // memcpy copies the float's bit pattern without aliasing problems; 1.0f becomes 0x3F800000 and
    // is written as 00 00 80 3F.
    std::memcpy(&bits, &f, sizeof bits);
    putU32(out, bits);
}
void putFloats(std::string& out, const float* f, size_t n) {
    for (size_t i = 0; i < n; ++i) putFloat(out, f[i]);
}
// "group" in a 32-byte field becomes its 5 bytes plus 27 NULs. Text longer than the field is cut,
// and text of exactly the field size gets no terminator.
void putText(std::string& out, const std::string& text, size_t fieldSize) {
    std::string field = text.substr(0, fieldSize);
    field.resize(fieldSize, '\0');
    out += field;
}

}  // namespace

Ms3dBuilder Ms3dBuilder::oneTriangle() {
    Ms3dBuilder b;
    b.vertices = {{{0, 0, 0}, -1}, {{1, 0, 0}, -1}, {{0, 1, 0}, -1}};
    Triangle t;
    t.vertexIndices[0] = 0;
    t.vertexIndices[1] = 1;
    t.vertexIndices[2] = 2;
    b.triangles = {t};
    Group g;
    g.triangleIndices = {0};
    b.groups = {g};
    Material m;
    m.texture = ".\\gold-Modified.bmp";
    b.materials = {m};
    return b;
}

std::string Ms3dBuilder::bytes() const {
    std::string out;
    put(out, identifier.data(), identifier.size());
    putU32(out, static_cast<uint32_t>(version));
    // Every count is narrowed to 16 bits, so 65536 entries would be written as 0.
    putU16(out, static_cast<uint16_t>(vertices.size()));
    for (const Vertex& v : vertices) {
        putU8(out, 0);  // flags
        putFloats(out, v.position, 3);
        // The default bone of -1 is written as the byte 0xFF.
        putU8(out, static_cast<uint8_t>(v.bone));
        putU8(out, 1);  // reference count
    }
    putU16(out, static_cast<uint16_t>(triangles.size()));
    for (const Triangle& t : triangles) {
        putU16(out, 0);  // flags
        for (uint16_t index : t.vertexIndices) putU16(out, index);
        putFloats(out, t.normals, 9);
        putFloats(out, t.s, 3);
        putFloats(out, t.t, 3);
        putU8(out, 1);  // smoothing group
        // Every triangle is written with group index 0, whatever groups list it.
        putU8(out, 0);  // group index
    }
    putU16(out, static_cast<uint16_t>(groups.size()));
    for (const Group& g : groups) {
        putU8(out, 0);  // flags
        putText(out, g.name, nameSize);
        putU16(out, static_cast<uint16_t>(g.triangleIndices.size()));
        for (uint16_t index : g.triangleIndices) putU16(out, index);
        // The raw byte is written as is; 0xFF reads back as -1 from the file's signed byte.
        putU8(out, g.material);
    }
    putU16(out, static_cast<uint16_t>(materials.size()));
    for (const Material& m : materials) {
        putText(out, m.name, nameSize);
        putFloats(out, m.ambient, 4);
        putFloats(out, m.diffuse, 4);
        putFloats(out, m.specular, 4);
        putFloats(out, m.emissive, 4);
        putFloat(out, m.shininess);
        putFloat(out, 1.0f);  // transparency
        putU8(out, 0);        // mode
        putText(out, m.texture, textureNameSize);
        putText(out, "", textureNameSize);  // alpha map
    }
    return out + trailer;
}

// Serialises the whole block and subtracts the trailer's length, so each call costs a full
// bytes().
size_t Ms3dBuilder::materialsEnd() const { return bytes().size() - trailer.size(); }

}  // namespace testsupport
