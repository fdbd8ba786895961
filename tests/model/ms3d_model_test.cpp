/*
 * Tests MS3DModel::load on byte blocks built with Ms3dBuilder. The tests cover which fields are
 * kept and how they are widened, and which headers, indices and truncations are refused. A refused
 * load must leave the model empty, with zero counts and null arrays, even if it held a model
 * before. Most cases start from sample() and go through runCases, which applies one change, builds
 * the bytes and compares the load result. A final test covers file and memory sources and shows
 * that a block in memory wins over a path.
 */
#include "saver/model/ms3d_model.h"
#include "tests/support/ms3d_builder.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using testsupport::Ms3dBuilder;

namespace {

// A null path makes the block the only source. The size is narrowed to the uint32_t that load
// takes.
bool loadBlock(MS3DModel& model, const std::string& block) {
    return model.load(nullptr, block.data(), static_cast<uint32_t>(block.size()));
}

// The state every refused load must leave behind.
void expectEmpty(const Model& model) {
    EXPECT_EQ(model.numVertices, 0);
    EXPECT_EQ(model.numTriangles, 0);
    EXPECT_EQ(model.groupCount(), 0);
    EXPECT_EQ(model.numMaterials, 0);
    EXPECT_FALSE(model.vertices || model.triangles || model.groups || model.materials);
}

// A block of three vertices, two triangles, two groups and two materials, with a trailer.
Ms3dBuilder sample() {
    Ms3dBuilder b = Ms3dBuilder::oneTriangle();
    // Bone 7 on vertex 1 checks that the bone byte is kept.
    b.vertices[1].bone = 7;
    // Triangle 1 copies triangle 0 with its first corner moved to vertex 2, the last valid index.
    b.triangles.push_back(b.triangles[0]);
    b.triangles[1].vertexIndices[0] = 2;
    // Group 1 lists its triangles in reverse order with material 1, so both the order and the
    // index must survive.
    b.groups.push_back({"second", {1, 0}, 1});
    b.materials.push_back({});
    // An empty texture name must read back as empty, with no texture.
    b.materials[1].texture = "";
    // Bytes after the materials, which the reader must skip.
    b.trailer = std::string("\0\0\xC0\x41\0\0\x80\x3F\x1E\0\0\0\0\0", 14);
    return b;
}

TEST(MS3DModel, ReadsEveryFieldItKeeps) {
    Ms3dBuilder b = sample();
    // A large z and bone 3 on vertex 2 show that positions and bones are stored exactly.
    b.vertices[2] = {{-1.5f, 2.25f, 1e6f}, 3};
    // Texture s values outside 0 to 1 are kept unchanged.
    b.triangles[0].s[0] = -1;
    b.triangles[0].s[2] = 2;
    b.triangles[0].t[0] = 0;
    b.triangles[0].t[1] = 0.25f;
    b.triangles[0].t[2] = 1;
    // Normals 0, 0.5 … 4 fill the three corners in order. They are checked below as corner i / 3,
    // component i % 3, so i = 5 is corner 1, z, value 2.5.
    for (int i = 0; i < 9; ++i) b.triangles[0].normals[i] = 0.5f * i;
    b.materials[0].ambient[2] = 0.25f;
    b.materials[0].emissive[3] = 0.5f;
    b.materials[0].shininess = 50;

    MS3DModel model;
    ASSERT_TRUE(loadBlock(model, b.bytes()));
    ASSERT_EQ(model.numVertices, 3);
    EXPECT_EQ(model.vertices[1].bone, 7);
    EXPECT_EQ(model.vertices[2].bone, 3);
    EXPECT_EQ(model.vertices[2].position[0], -1.5f);
    EXPECT_EQ(model.vertices[2].position[1], 2.25f);
    EXPECT_EQ(model.vertices[2].position[2], 1e6f);

    ASSERT_EQ(model.numTriangles, 2);
    const ModelTriangle& t = model.triangles[0];
    EXPECT_EQ(t.s[0], -1.0f);
    EXPECT_EQ(t.s[2], 2.0f);
    EXPECT_EQ(t.t[0], 1.0f);  // t is flipped: 0, 0.25, 1 become 1, 0.75, 0
    EXPECT_EQ(t.t[1], 0.75f);
    EXPECT_EQ(t.t[2], 0.0f);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(t.normals[i / 3][i % 3], 0.5f * i) << i;
    EXPECT_EQ(model.triangles[1].vertexIndices[0], 2);
    EXPECT_EQ(model.triangles[1].vertexIndices[2], 2);

    ASSERT_EQ(model.groupCount(), 2);
    EXPECT_EQ(model.groups[0].numTriangles, 1);
    EXPECT_EQ(model.groups[0].materialIndex, 0);
    EXPECT_EQ(model.groups[1].numTriangles, 2);
    EXPECT_EQ(model.groups[1].triangleIndices[0], 1);
    EXPECT_EQ(model.groups[1].triangleIndices[1], 0);
    EXPECT_EQ(model.groups[1].materialIndex, 1);

    ASSERT_EQ(model.numMaterials, 2);
    const ModelMaterial& m = model.materials[0];
    EXPECT_EQ(m.ambient[2], 0.25f);
    // Diffuse and material 0's texture name are not set in this test, so they come from the
    // builder unchanged.
    EXPECT_EQ(m.diffuse[0], 0.8f);
    EXPECT_EQ(m.emissive[3], 0.5f);
    EXPECT_EQ(m.shininess, 50.0f);
    EXPECT_EQ(m.textureFileName, ".\\gold-Modified.bmp");
    EXPECT_EQ(model.materials[1].textureFileName, "");
    EXPECT_EQ(model.materials[1].texture, 0u);
}

// Small variations of a valid block: whether it loads, and a check of what it holds.
struct BlockCase {
    const char* name;
    // Applied to a fresh sample() before the bytes are built.
    std::function<void(Ms3dBuilder&)> change;
    // The expected load result; when it is false, the model must also be empty.
    bool loads;
    // Optional; it runs whether or not the load succeeded.
    std::function<void(const Model&)> check;
};

// Each case starts from its own sample(), so changes never carry over between cases.
void runCases(const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ms3dBuilder b = sample();
        c.change(b);
        MS3DModel model;
        EXPECT_EQ(loadBlock(model, b.bytes()), c.loads);
        if (!c.loads) expectEmpty(model);
        if (c.check) c.check(model);
    }
}

// Versions 3 and 4 load and the others tried are refused. The identifier must match in all ten
// bytes.
TEST(MS3DModel, HeaderChecks) {
    runCases({
        {"version 3", [](Ms3dBuilder& b) { b.version = 3; }, true, nullptr},
        {"version 4", [](Ms3dBuilder& b) { b.version = 4; }, true, nullptr},
        {"version 2", [](Ms3dBuilder& b) { b.version = 2; }, false, nullptr},
        {"version 5", [](Ms3dBuilder& b) { b.version = 5; }, false, nullptr},
        {"version -4", [](Ms3dBuilder& b) { b.version = -4; }, false, nullptr},
        {"identifier other last digit", [](Ms3dBuilder& b) { b.identifier = "MS3D000001"; }, false, nullptr},
        {"identifier lower case", [](Ms3dBuilder& b) { b.identifier = "ms3d000000"; }, false, nullptr},
        // Only ten bytes are compared; the format's own files carry exactly these.
        {"identifier with NUL inside", [](Ms3dBuilder& b) { b.identifier = std::string("MS3D\0" "00000", 10); }, false, nullptr},
    });
}

// The group's material byte is signed, so 0xFF is -1 and 0x80 is -128. The 16-bit vertex and
// triangle indices are unsigned, so 40000 stays 40000 rather than -25536.
TEST(MS3DModel, WideningAndSignExtension) {
    runCases({
        {"material byte 0xFF is -1", [](Ms3dBuilder& b) { b.groups[1].material = 0xFF; }, true,
         [](const Model& m) { EXPECT_EQ(m.groups[1].materialIndex, -1); }},
        {"material byte 0x80 is -128", [](Ms3dBuilder& b) { b.groups[1].material = 0x80; }, true,
         [](const Model& m) { EXPECT_EQ(m.groups[1].materialIndex, -128); }},
        {"group without triangles", [](Ms3dBuilder& b) { b.groups[0].triangleIndices.clear(); }, true,
         [](const Model& m) { EXPECT_EQ(m.groups[0].numTriangles, 0); }},
        {"vertex index 40000 is unsigned",
         [](Ms3dBuilder& b) {
             // 40001 vertices make 40000 the last valid index, so only signedness could refuse it.
             b.vertices.resize(40001);
             b.triangles[0].vertexIndices[1] = 40000;
         },
         true, [](const Model& m) { EXPECT_EQ(m.triangles[0].vertexIndices[1], 40000); }},
        {"triangle index 40000 is unsigned",
         [](Ms3dBuilder& b) {
             // Likewise, 40001 copies of triangle 0 make triangle index 40000 valid.
             b.triangles.resize(40001, b.triangles[0]);
             b.groups[1].triangleIndices[0] = 40000;
         },
         true, [](const Model& m) { EXPECT_EQ(m.groups[1].triangleIndices[0], 40000); }},
        {"empty model", [](Ms3dBuilder& b) { b = Ms3dBuilder(); }, true,
         [](const Model& m) { expectEmpty(m); }},
    });
}

// Texture names end at their first NUL, or run to the end of the field when there is none.
TEST(MS3DModel, TextureNames) {
    runCases({
        {"127 characters are kept", [](Ms3dBuilder& b) { b.materials[0].texture = std::string(127, 'a'); }, true,
         [](const Model& m) { EXPECT_EQ(m.materials[0].textureFileName, std::string(127, 'a')); }},
        {"unterminated field is cut at its end",
         [](Ms3dBuilder& b) { b.materials[0].texture = std::string(128, 'b'); }, true,
         [](const Model& m) { EXPECT_EQ(m.materials[0].textureFileName, std::string(128, 'b')); }},
        {"bytes after the terminator are ignored",
         [](Ms3dBuilder& b) { b.materials[0].texture = std::string("me1.bmp\0junk", 12); }, true,
         [](const Model& m) { EXPECT_EQ(m.materials[0].textureFileName, "me1.bmp"); }},
    });
}

// With three vertices, two triangles and two materials, an index is valid only below its count.
// The last index loads and the next is refused.
TEST(MS3DModel, IndicesOutOfRangeAreRefused) {
    runCases({
        {"last vertex", [](Ms3dBuilder& b) { b.triangles[1].vertexIndices[2] = 2; }, true, nullptr},
        {"vertex past the end", [](Ms3dBuilder& b) { b.triangles[1].vertexIndices[2] = 3; }, false, nullptr},
        {"vertex 65535", [](Ms3dBuilder& b) { b.triangles[0].vertexIndices[0] = 65535; }, false, nullptr},
        {"last triangle", [](Ms3dBuilder& b) { b.groups[0].triangleIndices[0] = 1; }, true, nullptr},
        {"triangle past the end", [](Ms3dBuilder& b) { b.groups[1].triangleIndices[1] = 2; }, false, nullptr},
        {"last material", [](Ms3dBuilder& b) { b.groups[0].material = 1; }, true, nullptr},
        {"material past the end", [](Ms3dBuilder& b) { b.groups[0].material = 2; }, false, nullptr},
        {"material 127 of none", [](Ms3dBuilder& b) { b.groups[0].material = 127; b.materials.clear(); }, false, nullptr},
        {"no materials, none used",
         [](Ms3dBuilder& b) {
             // A negative material index needs no material, so a model with no materials still
             // loads.
             b.materials.clear();
             for (auto& g : b.groups) g.material = 0xFF;
         },
         true, nullptr},
        {"triangle of a model without vertices", [](Ms3dBuilder& b) { b.vertices.clear(); }, false, nullptr},
    });
}

// Every prefix shorter than the end of the materials must be refused and must leave the model
// empty.
TEST(MS3DModel, EveryShortenedBlockIsRefusedAndLeavesTheModelEmpty) {
    Ms3dBuilder b = sample();
    std::string block = b.bytes();
    // The offset just past the last material, where the trailer begins.
    size_t end = b.materialsEnd();
    for (size_t size = 0; size < end; ++size) {
        // An exact-size copy, so a read past the end shows under AddressSanitizer.
        std::string shortened = block.substr(0, size);
        MS3DModel model;
        EXPECT_FALSE(loadBlock(model, shortened)) << "size " << size;
        expectEmpty(model);
    }
    MS3DModel model;
    // Cut exactly at the materials' end, the block loads: the trailer is not required.
    EXPECT_TRUE(loadBlock(model, block.substr(0, end)));
}

TEST(MS3DModel, BytesAfterTheMaterialsAreIgnored) {
    Ms3dBuilder b = sample();
    MS3DModel withTrailer, other;
    ASSERT_TRUE(loadBlock(withTrailer, b.bytes()));
    // A different 300-byte trailer must change nothing that was read.
    b.trailer = std::string(300, '\x7F');
    ASSERT_TRUE(loadBlock(other, b.bytes()));
    ASSERT_EQ(other.numTriangles, withTrailer.numTriangles);
    ASSERT_EQ(other.numMaterials, withTrailer.numMaterials);
    EXPECT_EQ(other.materials[1].textureFileName, withTrailer.materials[1].textureFileName);
    EXPECT_EQ(other.groups[1].triangleIndices[0], withTrailer.groups[1].triangleIndices[0]);
}

TEST(MS3DModel, RefusedLoadEmptiesALoadedModel) {
    MS3DModel model;
    ASSERT_TRUE(loadBlock(model, sample().bytes()));
    Ms3dBuilder broken = sample();
    // Triangle index 9, with only two triangles, makes the second load fail after a good one.
    broken.groups[1].triangleIndices[0] = 9;
    EXPECT_FALSE(loadBlock(model, broken.bytes()));
    expectEmpty(model);
}

TEST(MS3DModel, Sources) {
    testsupport::TempDir dir;
    std::string path = dir.path() + "/watch.ms3d";
    std::string missing = dir.path() + "/missing.ms3d";
    testsupport::writeFile(path, sample().bytes());
    std::string other = Ms3dBuilder::oneTriangle().bytes();

    MS3DModel fromFile, fromBlockOverFile, neither, notThere;
    // A path with no block reads the file.
    EXPECT_TRUE(fromFile.load(path.c_str(), nullptr, 0));
    EXPECT_EQ(fromFile.groupCount(), 2);

    // Given both, the bytes in memory are the ones read.
    EXPECT_TRUE(fromBlockOverFile.load(path.c_str(), other.data(), static_cast<uint32_t>(other.size())));
    EXPECT_EQ(fromBlockOverFile.groupCount(), 1);

    // With neither a path nor a block, there is nothing to read.
    EXPECT_FALSE(neither.load(nullptr, nullptr, 0));
    EXPECT_FALSE(notThere.load(missing.c_str(), nullptr, 0));
    struct stat info;
    // The failed attempt on a missing file must not create it.
    EXPECT_NE(stat(missing.c_str(), &info), 0) << "the reader created the file";

    // A truncated file is refused and emptied just as a truncated block is.
    testsupport::writeFile(path, sample().bytes().substr(0, 200));
    MS3DModel shortFile;
    EXPECT_FALSE(shortFile.load(path.c_str(), nullptr, 0));
    expectEmpty(shortFile);

    EXPECT_FALSE(fromFile.load(missing.c_str(), nullptr, 0));
    expectEmpty(fromFile);  // a refused load empties a model loaded before, whatever refused it
}

}  // namespace
