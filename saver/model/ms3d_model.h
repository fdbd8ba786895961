#pragma once

#include "saver/model/model.h"

// A model read from the MilkShape 3D binary format, versions 3 and 4: positions, corner normals
// and texture coordinates, groups and materials. Everything after the materials is ignored.
class MS3DModel : public Model {
public:
    MS3DModel() = default;
    MS3DModel(MS3DModel&&) = default;
    MS3DModel& operator=(MS3DModel&&) = default;

    // Refuses a wrong identifier or version, a block that ends before its declared records, and
    // any vertex, triangle or material index out of range. A loaded model ends with the texture
    // pass over its materials.
    bool load(const char* fileName, const void* data, uint32_t size) override;
};
