// Feeds arbitrary bytes to the model reader; libFuzzer hands over an exact-size copy, so
// AddressSanitizer sees any read past the block. A loaded model is walked the way drawing
// walks it, so an index that slipped through shows up as a read outside an array.
#include "saver/model/ms3d_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

float touchGroup(const Model& model, const ModelGroup& group) {
    float sum = 0;
    if (group.materialIndex >= 0) sum += model.materials[group.materialIndex].shininess;
    for (int32_t i = 0; i < group.numTriangles; ++i) {
        const ModelTriangle& triangle = model.triangles[group.triangleIndices[i]];
        for (int32_t index : triangle.vertexIndices) sum += model.vertices[index].position[0];
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MS3DModel model;
    if (!model.load(nullptr, data, static_cast<uint32_t>(size))) {
        if (model.numVertices || model.numTriangles || model.groupCount() || model.numMaterials) std::abort();
        return 0;
    }
    volatile float sum = 0;
    for (int32_t g = 0; g < model.groupCount(); ++g) sum = sum + touchGroup(model, model.groups[g]);
    for (int32_t m = 0; m < model.numMaterials; ++m) sum = sum + float(model.materials[m].textureFileName.size());
    return 0;
}
