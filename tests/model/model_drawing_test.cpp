/*
 * Tests drawModelGroup against an offscreen GL context, using a three-group model built in memory
 * and loaded in SetUp. The fixture resets both matrices to identity. Its drawn() helper switches
 * GL into feedback mode and counts the points, lines and polygons the draw emits. The tests check
 * three things: primitive counts per draw mode and group, which group's material ends up in GL
 * state, and how texturing enable and sphere-map generation behave.
 */
#include "saver/model/model_drawing.h"

#include "saver/model/ms3d_model.h"
#include "tests/support/gl_context.h"
#include "tests/support/ms3d_builder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::Ms3dBuilder;

namespace {

// Primitives that reach the rasteriser, counted through GL feedback.
struct Primitives {
    int points = 0, lines = 0, polygons = 0;
    bool operator==(const Primitives& o) const {
        return points == o.points && lines == o.lines && polygons == o.polygons;
    }
};

// Lets EXPECT_EQ print both sides as counts when a case fails.
std::ostream& operator<<(std::ostream& out, const Primitives& p) {
    return out << p.points << " points, " << p.lines << " lines, " << p.polygons << " polygons";
}

// Three groups: 0 with three triangles and material 0, 1 with one triangle and no material,
// 2 with no triangles and material 1. Everything lies inside the unit view volume.
Ms3dBuilder threeGroups() {
    Ms3dBuilder b;
    b.vertices = {{{-0.5f, -0.5f, 0}}, {{0.5f, -0.5f, 0}}, {{0, 0.5f, 0}}, {{0.5f, 0.5f, 0}}};
    // Four triangles alternate between corners 0, 1, 2 and 0, 2, 3. For i = 1, the indices are 1 +
    // 1 % 2 = 2 and 2 + 1 % 2 = 3.
    for (int i = 0; i < 4; ++i) {
        Ms3dBuilder::Triangle t;
        t.vertexIndices[0] = 0;
        t.vertexIndices[1] = static_cast<uint16_t>(1 + i % 2);
        t.vertexIndices[2] = static_cast<uint16_t>(2 + i % 2);
        b.triangles.push_back(t);
    }
    // Group 1's material byte 0xFF reads back as index -1, which is how it has no material. Group
    // 2 lists no triangles.
    b.groups = {{"three", {0, 1, 2}, 0}, {"loose", {3}, 0xFF}, {"empty", {}, 1}};
    b.materials.resize(2);
    // Distinct diffuse values per material let the material test tell which one GL holds.
    b.materials[0].diffuse[0] = 0.25f;
    b.materials[0].shininess = 50;
    b.materials[1].diffuse[0] = 0.75f;
    b.materials[1].emissive[2] = 0.5f;
    return b;
}

class ModelDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // The context must exist before any GL call, including those later in SetUp and in
        // drawModelGroup.
        context = std::make_unique<testsupport::OffscreenGlContext>(64, 64);
        blockBytes = threeGroups().bytes();
        // A null path makes load read only the memory block.
        ASSERT_TRUE(model.load(nullptr, blockBytes.data(), static_cast<uint32_t>(blockBytes.size())));
        // Identity matrices leave the model's coordinates unchanged, so nothing is clipped and
        // clipping cannot alter the counts.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    Primitives drawn(int32_t group, int32_t drawMode) {
        // 4096 floats far exceed the largest case. On overflow, glRenderMode returns a negative
        // count and the walk counts nothing.
        std::vector<GLfloat> buffer(4096);
        // GL_3D makes each feedback vertex exactly x, y and z, which is what vertexFloats assumes.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        drawModelGroup(model, group, 0, drawMode);
        int used = glRenderMode(GL_RENDER);
        Primitives p;
        const int vertexFloats = 3;
        for (int i = 0; i < used;) {
            auto token = static_cast<GLenum>(buffer[i++]);
            if (token == GL_POINT_TOKEN) {
                ++p.points;
                i += vertexFloats;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                ++p.lines;
                i += 2 * vertexFloats;
            } else if (token == GL_POLYGON_TOKEN) {
                ++p.polygons;
                // A polygon token is followed by its vertex count and then the vertices. For a
                // triangle, i points at 3 and the step 1 + 3 * 3 = 10 lands on the next token.
                i += 1 + static_cast<int>(buffer[i]) * vertexFloats;
            } else {
                // Any other token has a length this walk does not know, so it cannot go on.
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return p;
    }

    std::unique_ptr<testsupport::OffscreenGlContext> context;
    std::string blockBytes;  // the model's bytes, kept alive as the resource's would be
    MS3DModel model;
};

// Group -1 draws every group. Any other group outside 0 to 2 draws nothing.
TEST_F(ModelDrawing, PrimitiveComesFromDrawMode) {
    struct Case {
        const char* name;
        int32_t group, drawMode;
        Primitives expected;
    } cases[] = {
        {"three triangles", 0, GL_TRIANGLES, {0, 0, 3}},
        // nine corners two at a time: four segments, the ninth corner dropped
        {"three triangles as lines", 0, GL_LINES, {0, 4, 0}},
        {"three triangles as points", 0, GL_POINTS, {9, 0, 0}},
        {"every group in file order", -1, GL_TRIANGLES, {0, 0, 4}},
        // each group has its own glBegin: 4 + 1 segments, not 6 from all 12 corners at once
        {"every group as lines", -1, GL_LINES, {0, 5, 0}},
        {"a group without triangles", 2, GL_TRIANGLES, {0, 0, 0}},
        {"a group past the end draws nothing", 3, GL_TRIANGLES, {0, 0, 0}},
        {"a negative group other than -1 draws nothing", -2, GL_TRIANGLES, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawn(c.group, c.drawMode), c.expected) << c.name;
    }
}

TEST_F(ModelDrawing, MaterialOfTheGroupOrWhatWasThere) {
    GLfloat diffuse[4], emission[4], shininess;
    // Drawing group 0 loads material 0 into the front-face material state.
    drawModelGroup(model, 0, 0, GL_TRIANGLES);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(diffuse[0], 0.25f);
    EXPECT_EQ(shininess, 50);

    // Group 1 has no material: the one from group 0 stays.
    glEnable(GL_TEXTURE_2D);
    drawModelGroup(model, 1, 0, GL_TRIANGLES);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_EQ(diffuse[0], 0.25f);

    // An empty group still applies its material.
    drawModelGroup(model, 2, 0, GL_TRIANGLES);
    // Group 2 draws no triangles, yet material 1's diffuse and emission reach GL state.
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_EQ(diffuse[0], 0.75f);
    EXPECT_EQ(emission[2], 0.5f);
}

TEST_F(ModelDrawing, TexturingEnableIsRestoredAndGenerationFollowsTheFlag) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Only material 0 gets a texture name, so group 0 is textured and group 1, which has no
    // material, is not.
    model.materials[0].texture = texture;
    struct Case {
        const char* name;
        bool texturingBefore;
        int32_t group, sphereMap;
    } cases[] = {
        {"enabled before, last group untextured", true, 1, 1},
        {"disabled before, group textured", false, 0, 0},
        {"disabled before, all groups", false, -1, 1},
    };
    for (const Case& c : cases) {
        // Each case sets the enable state first, so the check after the draw shows that the state
        // was put back.
        c.texturingBefore ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        drawModelGroup(model, c.group, c.sphereMap, GL_TRIANGLES);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texturingBefore) << c.name;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_S), c.sphereMap != 0) << c.name;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_T), c.sphereMap != 0) << c.name;
        if (c.sphereMap) {
            GLint mode = 0;
            glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
            EXPECT_EQ(mode, GL_SPHERE_MAP) << c.name;
            glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
            EXPECT_EQ(mode, GL_SPHERE_MAP) << c.name;
        }
    }
    GLint bound = 0;
    // After drawing textured group 0, its texture is still bound to GL_TEXTURE_2D.
    drawModelGroup(model, 0, 0, GL_TRIANGLES);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
}

}  // namespace
