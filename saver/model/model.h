#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One vertex of a model file.
struct ModelVertex {
    int8_t bone = 0;  // kept as read; drawing does not use it
    float position[3] = {};
};

// One triangle: per-corner normals and texture coordinates, and its three vertex indices.
struct ModelTriangle {
    float normals[3][3] = {};  // corner 0 x, y, z, then corner 1, then corner 2
    float s[3] = {};
    float t[3] = {};           // 1 - the file's t: the file counts t from the top, GL from the bottom
    int32_t vertexIndices[3] = {};
};

// A named part of the model; renderers address groups by their index in the file.
struct ModelGroup {
    int32_t materialIndex = -1;  // negative: no material
    int32_t numTriangles = 0;
    std::unique_ptr<int32_t[]> triangleIndices;
};

struct ModelMaterial {
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
    float emissive[4] = {};
    float shininess = 0;
    uint32_t texture = 0;         // GL texture name, 0 for none; written by the texture pass
    std::string textureFileName;  // as named in the file (".\gold-Modified.bmp"), empty for none
};

// A loaded triangle model as plain owned arrays. Counts and arrays always agree: a model is
// either empty (every count 0, every array absent) or completely loaded with every index in range.
class Model {
public:
    Model() = default;
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads the model from `fileName`, or from the `size` bytes at `data` when given (parsed in
    // place, never copied or freed). False when refused; a refused load leaves the model empty.
    virtual bool load(const char* fileName, const void* data, uint32_t size) = 0;

    int32_t groupCount() const { return numGroups; }

    // The folder that the materials' bitmap names are taken from by the texture pass, ending in
    // a path separator (the data directory of the settings); set before the load.
    std::string textureDirectory;

    int32_t numGroups = 0;
    std::unique_ptr<ModelGroup[]> groups;
    int32_t numMaterials = 0;
    std::unique_ptr<ModelMaterial[]> materials;
    int32_t numTriangles = 0;
    std::unique_ptr<ModelTriangle[]> triangles;
    int32_t numVertices = 0;
    std::unique_ptr<ModelVertex[]> vertices;

protected:
    Model(Model&&) = default;
    Model& operator=(Model&&) = default;
};
