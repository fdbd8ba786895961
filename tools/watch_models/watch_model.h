#pragma once

#include "mesh.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Colours as numerators over 255, as the shipped materials are given.
using Rgb255 = std::array<int, 3>;

struct Material {
    std::string name;
    Rgb255 ambient, diffuse, specular, emissive;
    float shininess = 0;
    std::string texture;
};

struct Group {
    std::string name;
    int material = -1;  // -1: none
    std::size_t triangleTarget = 0;
    Mesh mesh;
};

struct WatchModel {
    std::vector<Material> materials;
    std::vector<Group> groups;
    std::size_t vertexTarget = 0;
};

// Brings every group to its triangle count and the model to its vertex total by splitting
// triangles and unsharing corners, which leaves the surfaces as they were. On failure
// `error` says which budget the geometry overran.
bool fitCounts(WatchModel& model, std::string& error);

// The model as a MilkShape 3D version 4 file.
std::vector<std::uint8_t> encodeMs3d(const WatchModel& model);
