/*
 * Reads both models embedded under resource type WATCHMODELS in the built program file and checks
 * them through MS3DModel, the program's own reader. The test compares vertex and triangle counts,
 * each group's triangle count and material index, and each material's colours, shininess and
 * texture name against the shippedModels table. Before parsing, it checks the raw bytes for
 * version 4 and for the expected 14-byte trailer after the materials.
 */
#include "platform/resources.h"
#include "saver/model/ms3d_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct GroupRow {
    int32_t triangles;
    int32_t material;
};

struct MaterialRow {
    int ambient[3], diffuse[3], specular[3], emissive[3];  // numerators of 255ths; alpha is 1
    float shininess;
    const char* texture;
};

struct ShippedModel {
    // The resource id under the WATCHMODELS type.
    uint32_t resourceId;
    int32_t vertices, triangles;
    std::vector<GroupRow> groups;
    std::vector<MaterialRow> materials;
};

// One entry per embedded model. Groups and materials are listed in file order, and -1 marks a
// group with no material.
const ShippedModel shippedModels[] = {
    {129, 8073, 11778,
     {{8542, 0}, {384, 2}, {72, 0}, {444, 3}, {348, 3}, {222, 3}, {72, 0}, {84, 3}, {104, 0},
      {624, 1}, {512, 3}, {64, 0}, {306, 0}},
     {{{251, 251, 251}, {204, 204, 204}, {255, 255, 255}, {255, 255, 255}, 0, ".\\gold-Modified.bmp"},
      {{94, 113, 103}, {26, 26, 26}, {253, 253, 253}, {21, 21, 21}, 50, ""},
      {{0, 43, 121}, {29, 29, 29}, {0, 0, 0}, {0, 0, 0}, 0, ""},
      {{255, 255, 255}, {204, 204, 204}, {255, 255, 255}, {255, 255, 255}, 0, ".\\dark_me-Modified.bmp"}}},
    {132, 6820, 11386,
     {{0, -1}, {508, 2}, {452, 3}, {172, 3}, {320, 2}, {1794, 4}, {108, 1}, {2600, 5}, {68, 6},
      {534, 1}, {430, 1}, {240, 4}, {1104, 1}, {2244, 1}, {720, 1}, {36, 1}, {36, 1}, {20, 1}},
     {{{51, 51, 51}, {8, 8, 8}, {0, 0, 0}, {0, 0, 0}, 0, ""},
      {{51, 51, 51}, {204, 204, 204}, {0, 0, 0}, {0, 0, 0}, 0, ".\\gold-Modified.bmp"},
      {{51, 51, 51}, {204, 204, 204}, {0, 0, 0}, {0, 0, 0}, 0, ".\\me1.bmp"},
      {{51, 51, 51}, {204, 204, 204}, {0, 0, 0}, {0, 0, 0}, 0, ".\\me2.bmp"},
      {{51, 51, 51}, {204, 204, 204}, {0, 0, 0}, {0, 0, 0}, 0, ".\\dark_me-Modified.bmp"},
      {{51, 51, 51}, {249, 249, 249}, {0, 0, 0}, {0, 0, 0}, 0, ""},
      {{51, 51, 51}, {233, 29, 34}, {0, 0, 0}, {0, 0, 0}, 0, ".\\gold-Modified.bmp"}}},
};

// Each channel, numerator / 255, is compared with float tolerance, so 204 must read as about 0.8.
// Alpha must be exactly 1.
void expectColour(const float* actual, const int* numerators, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(actual[i], numerators[i] / 255.0f) << what << " " << i;
    EXPECT_EQ(actual[3], 1.0f) << what << " alpha";
}

// After the materials: animation speed 24 frames per second, current time 1, 30 frames, no joints.
std::string expectedTrailer() {
    // Three four-byte values are copied in; the last two bytes stay zero.
    std::string bytes(14, '\0');
    const float fps = 24, currentTime = 1;
    const int32_t frames = 30;
    std::memcpy(&bytes[0], &fps, 4);
    std::memcpy(&bytes[4], &currentTime, 4);
    std::memcpy(&bytes[8], &frames, 4);
    return bytes;
}

// The two models inside the built Quillomb.scr, read the way the program reads them.
TEST(ShippedModels, GroupsAndMaterialsFromTheProgramFile) {
    platform::ResourceModule* module = platform::loadResourceModule(QUILLOMB_SCR_PATH);
    ASSERT_NE(module, nullptr);
    for (const ShippedModel& shipped : shippedModels) {
        SCOPED_TRACE(shipped.resourceId);
        const platform::ResourceEntry* resource = platform::findResource(module, "WATCHMODELS", shipped.resourceId);
        ASSERT_NE(resource, nullptr);
        const auto* bytes = static_cast<const char*>(platform::lockResource(platform::loadResource(module, resource)));
        uint32_t size = platform::resourceSize(module, resource);
        // The resource must be longer than the trailer before the trailer and version slices are
        // taken.
        ASSERT_GT(size, 14u);
        // Bytes 10 to 13, right after the ten-byte identifier, hold the version as an int32.
        EXPECT_EQ(std::string(bytes + 10, 4), std::string("\4\0\0\0", 4)) << "version 4";
        EXPECT_EQ(std::string(bytes + size - 14, 14), expectedTrailer());

        MS3DModel model;
        // A null path makes load read only the resource bytes.
        ASSERT_TRUE(model.load(nullptr, bytes, size));
        EXPECT_EQ(model.numVertices, shipped.vertices);
        EXPECT_EQ(model.numTriangles, shipped.triangles);
        // ASSERT stops this model here, so g never indexes past a shorter table.
        ASSERT_EQ(model.groupCount(), static_cast<int32_t>(shipped.groups.size()));
        for (int32_t g = 0; g < model.groupCount(); ++g) {
            EXPECT_EQ(model.groups[g].numTriangles, shipped.groups[g].triangles) << "group " << g;
            EXPECT_EQ(model.groups[g].materialIndex, shipped.groups[g].material) << "group " << g;
        }
        ASSERT_EQ(model.numMaterials, static_cast<int32_t>(shipped.materials.size()));
        for (int32_t m = 0; m < model.numMaterials; ++m) {
            SCOPED_TRACE("material " + std::to_string(m));
            const ModelMaterial& material = model.materials[m];
            const MaterialRow& row = shipped.materials[m];
            expectColour(material.ambient, row.ambient, "ambient");
            expectColour(material.diffuse, row.diffuse, "diffuse");
            expectColour(material.specular, row.specular, "specular");
            expectColour(material.emissive, row.emissive, "emissive");
            EXPECT_EQ(material.shininess, row.shininess);
            EXPECT_EQ(material.textureFileName, row.texture);
        }
    }
    // Freed only after every model is read, because the resource bytes are read from the loaded
    // module.
    platform::freeResourceModule(module);
}

}  // namespace
