#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes small MilkShape 3D blocks for tests: fill the lists, then take bytes().
struct Ms3dBuilder {
    struct Vertex {
        float position[3] = {};
        int8_t bone = -1;
    };
    struct Triangle {
        uint16_t vertexIndices[3] = {};
        float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        float s[3] = {};
        float t[3] = {};
    };
    struct Group {
        std::string name = "group";
        std::vector<uint16_t> triangleIndices;
        uint8_t material = 0;  // the file's signed byte, as raw bits
    };
    struct Material {
        std::string name = "material";
        float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
        float specular[4] = {};
        float emissive[4] = {};
        float shininess = 0;
        std::string texture;  // up to 128 bytes; exactly 128 leaves the field unterminated
    };

    std::string identifier = "MS3D000000";
    int32_t version = 4;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;
    std::string trailer;  // whatever follows the materials

    // One triangle over three vertices, in one group with one textured material.
    static Ms3dBuilder oneTriangle();

    std::string bytes() const;
    // Offset of the first byte after the materials (where the trailer starts).
    size_t materialsEnd() const;
};

}  // namespace testsupport
