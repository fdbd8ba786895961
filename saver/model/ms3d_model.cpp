/*
 * Parses a binary model block into a Model. A cursor hands out the block front to back, and the
 * header, vertices, triangles, groups and materials are read in that fixed order from
 * little-endian fixed-size records. Every index is then checked against its array. load parses
 * into a fresh object and moves it in only when the whole block is accepted, keeping the owner's
 * texture directory across the move, then has the textures loaded.
 */
#include "saver/model/ms3d_model.h"

#include "saver/model/textures.h"

#include "platform/file_mapping.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

namespace {

constexpr char identifier[] = "MS3D000000";
constexpr size_t identifierSize = 10;
constexpr int32_t oldestVersion = 3;
constexpr int32_t newestVersion = 4;
constexpr size_t countSize = 2;
constexpr size_t indexSize = 2;

// Record layouts: byte offsets inside each fixed-size record of the file.
constexpr size_t vertexSize = 15;
// In a vertex record, bytes 0 and 14 are not read; the three position floats fill bytes 1 to 12.
constexpr size_t vertexPosition = 1;
constexpr size_t vertexBone = 13;

constexpr size_t triangleSize = 70;
// A triangle record holds three 2-byte vertex indices at 2, nine normal floats at 8, three s at 44
// and three t at 56; bytes 0–1 and 68–69 are not read.
constexpr size_t triangleVertexIndices = 2;
constexpr size_t triangleNormals = 8;
constexpr size_t triangleS = 44;
constexpr size_t triangleT = 56;

constexpr size_t groupHeaderSize = 35;  // flags, 32-byte name, triangle count
// A group is a 35-byte header, then count 2-byte triangle indices, then one material byte, so its
// length is known only after the count is read.
constexpr size_t groupTriangleCount = 33;
constexpr size_t groupMaterialSize = 1;

constexpr size_t materialSize = 361;
// A material record holds four floats for each colour starting at byte 32, shininess at 96 and the
// texture name in the 128 bytes from 105; the remaining bytes are not read.
constexpr size_t materialAmbient = 32;
constexpr size_t materialDiffuse = 48;
constexpr size_t materialSpecular = 64;
constexpr size_t materialEmissive = 80;
constexpr size_t materialShininess = 96;
constexpr size_t materialTexture = 105;
constexpr size_t textureNameSize = 128;

// Little-endian, whatever the host's byte order.
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

int32_t readI32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

float readFloat(const uint8_t* p) {
    uint32_t bits = static_cast<uint32_t>(readI32(p));
    float value;
    // memcpy moves the bit pattern into the float without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void readFloats(const uint8_t* p, float* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = readFloat(p + 4 * i);
}

// Hands out the block front to back; a request beyond its end fails.
class BlockCursor {
public:
    BlockCursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    // The next n bytes, or null when fewer remain.
    const uint8_t* take(size_t n) {
        // The test compares n with what remains, so offset_ + n cannot wrap; offset_ never passes
        // size_.
        if (n > size_ - offset_) return nullptr;
        const uint8_t* start = bytes_ + offset_;
        offset_ += n;
        return start;
    }

    // The next count, and the bytes of that many records of recordSize each.
    const uint8_t* takeRecords(size_t recordSize, uint16_t& count) {
        const uint8_t* p = take(countSize);
        if (!p) return nullptr;
        count = readU16(p);
        // A vertex count of 2 takes 30 bytes; count × recordSize is at most 65535 × 361, so it
        // cannot overflow.
        return take(count * recordSize);
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t offset_ = 0;
};

// Allocates n records, leaving the array absent for none; false when memory runs out.
template <typename T>
bool allocate(std::unique_ptr<T[]>& array, int32_t& count, size_t n) {
    // count is cleared first, so a failed allocation leaves count 0 beside an absent array.
    count = 0;
    if (n == 0) return true;
    array.reset(new (std::nothrow) T[n]);
    if (!array) return false;
    count = static_cast<int32_t>(n);
    return true;
}

bool readHeader(BlockCursor& cursor) {
    const uint8_t* p = cursor.take(identifierSize + sizeof(int32_t));
    // The version is a little-endian int32 right after the 10-byte identifier; only versions 3 and
    // 4 pass.
    if (!p || std::memcmp(p, identifier, identifierSize) != 0) return false;
    int32_t version = readI32(p + identifierSize);
    return version >= oldestVersion && version <= newestVersion;
}

bool readVertices(BlockCursor& cursor, Model& model) {
    uint16_t count = 0;
    const uint8_t* records = cursor.takeRecords(vertexSize, count);
    if (!records || !allocate(model.vertices, model.numVertices, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = records + i * vertexSize;
        ModelVertex& vertex = model.vertices[i];
        readFloats(record + vertexPosition, vertex.position, 3);
        vertex.bone = static_cast<int8_t>(record[vertexBone]);
    }
    return true;
}

bool readTriangles(BlockCursor& cursor, Model& model) {
    uint16_t count = 0;
    const uint8_t* records = cursor.takeRecords(triangleSize, count);
    if (!records || !allocate(model.triangles, model.numTriangles, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = records + i * triangleSize;
        ModelTriangle& triangle = model.triangles[i];
        readFloats(record + triangleNormals, &triangle.normals[0][0], 9);
        readFloats(record + triangleS, triangle.s, 3);
        readFloats(record + triangleT, triangle.t, 3);
        for (int corner = 0; corner < 3; ++corner) {
            // A file t of 0.25 becomes 0.75.
            triangle.t[corner] = 1.0f - triangle.t[corner];
            triangle.vertexIndices[corner] = readU16(record + triangleVertexIndices + indexSize * corner);
        }
    }
    return true;
}

bool readGroup(BlockCursor& cursor, ModelGroup& group) {
    const uint8_t* header = cursor.take(groupHeaderSize);
    if (!header) return false;
    uint16_t count = readU16(header + groupTriangleCount);
    // All three pieces are taken before the allocation, so a short block fails without allocating.
    const uint8_t* indices = cursor.take(count * indexSize);
    const uint8_t* material = cursor.take(groupMaterialSize);
    if (!indices || !material || !allocate(group.triangleIndices, group.numTriangles, count)) return false;
    for (size_t i = 0; i < count; ++i) group.triangleIndices[i] = readU16(indices + i * indexSize);
    // The byte is read as signed, so 0xFF becomes -1, which drawing treats as no material.
    group.materialIndex = static_cast<int8_t>(material[0]);
    return true;
}

bool readGroups(BlockCursor& cursor, Model& model) {
    const uint8_t* p = cursor.take(countSize);
    // A count of 0 leaves no groups, and the loop reads nothing.
    if (!p || !allocate(model.groups, model.numGroups, readU16(p))) return false;
    for (int32_t i = 0; i < model.numGroups; ++i) {
        if (!readGroup(cursor, model.groups[i])) return false;
    }
    return true;
}

bool readMaterials(BlockCursor& cursor, Model& model) {
    uint16_t count = 0;
    const uint8_t* records = cursor.takeRecords(materialSize, count);
    if (!records || !allocate(model.materials, model.numMaterials, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = records + i * materialSize;
        ModelMaterial& material = model.materials[i];
        readFloats(record + materialAmbient, material.ambient, 4);
        readFloats(record + materialDiffuse, material.diffuse, 4);
        readFloats(record + materialSpecular, material.specular, 4);
        readFloats(record + materialEmissive, material.emissive, 4);
        material.shininess = readFloat(record + materialShininess);
        // An unterminated name is cut at the end of its field.
        const char* name = reinterpret_cast<const char*>(record + materialTexture);
        material.textureFileName.assign(name, strnlen(name, textureNameSize));
    }
    return true;
}

// Every index that drawing will follow points inside its array.
bool indicesInRange(const Model& model) {
    for (int32_t i = 0; i < model.numTriangles; ++i) {
        for (int32_t index : model.triangles[i].vertexIndices) {
            // Indices come from 16-bit unsigned fields, so only the upper bound needs checking.
            if (index >= model.numVertices) return false;
        }
    }
    for (int32_t g = 0; g < model.numGroups; ++g) {
        const ModelGroup& group = model.groups[g];
        // A negative material index means no material and is allowed; only the upper bound is
        // checked.
        if (group.materialIndex >= model.numMaterials) return false;
        for (int32_t i = 0; i < group.numTriangles; ++i) {
            if (group.triangleIndices[i] >= model.numTriangles) return false;
        }
    }
    return true;
}

bool parseBlock(const uint8_t* bytes, size_t size, Model& model) {
    BlockCursor cursor(bytes, size);
    // Bytes after the materials are ignored; only a block that is too short is refused.
    return readHeader(cursor) && readVertices(cursor, model) && readTriangles(cursor, model) &&
           readGroups(cursor, model) && readMaterials(cursor, model) && indicesInRange(model);
}

}  // namespace

bool MS3DModel::load(const char* fileName, const void* data, uint32_t size) {
    // A named file must open and fit a block size (32 bits), even when the bytes come from memory.
    std::optional<platform::FileMapping> file;
    if (fileName) file.emplace(fileName);
    // With no file name this test passes; with one, the file must open even when data is supplied.
    const bool fileUsable = !file || (file->isOpen() && file->size() <= UINT32_MAX);
    // Bytes given by the caller are used in place of the mapping; with neither, bytes is null and
    // the load fails.
    const uint8_t* bytes = data ? static_cast<const uint8_t*>(data) : file ? file->data() : nullptr;
    const size_t length = data ? size : file ? file->size() : 0;

    // Parsed into a fresh model first, so a refused block never leaves a half-filled one here.
    // Where the textures come from is the owner's choice, not the file's: it stays.
    MS3DModel parsed;
    const bool loaded = fileUsable && bytes && parseBlock(bytes, length, parsed);
    // The directory is moved out and back around the assignment, which would otherwise replace it
    // with the parsed or empty object's directory.
    std::string directory = std::move(textureDirectory);
    *this = loaded ? std::move(parsed) : MS3DModel();
    textureDirectory = std::move(directory);
    // This runs only after the directory is back in place, since the texture pass takes bitmap
    // names from it; a refused load loads no textures.
    if (loaded) loadModelTextures(*this);
    return loaded;
}
