/*
 * Tests the extruded glyph solids that OutlineFace builds for Times, comparing them with FreeType
 * and with geometric rules. The helpers pick a solid's front or back cap triangles by normal, test
 * whether an em-unit point lies in the front fill, find the font file through fontconfig, and
 * rasterise a glyph with FreeType at a known scale and offset. The tests require the digits' fill
 * to match FreeType's coverage, triangles to wind counter-clockwise about their normals, walls to
 * face out of the fill, and metrics to be in em units.
 */
#include "platform/font_outlines.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::GlyphMetrics;
using platform::GlyphSolid;
using platform::OutlineFace;
using platform::SolidVertex;

// Extrusion depth passed to glyphSolid; the front face lies at z 0 and the back face at -depth.
constexpr float depth = 0.05f;

// Points into a solid's vertex positions, so a Tri is valid only while that solid lives.
struct Tri {
    const float* a;
    const float* b;
    const float* c;
};

// Vertices come three to a triangle, and the first vertex's normal z is compared exactly with nz:
// 1 picks the front cap and -1 the back cap. Any trailing vertices short of a full triangle are
// skipped.
std::vector<Tri> trianglesFacing(const GlyphSolid& solid, float nz) {
    std::vector<Tri> out;
    for (size_t i = 0; i + 2 < solid.triangles.size(); i += 3) {
        if (solid.triangles[i].normal[2] == nz) {
            out.push_back({solid.triangles[i].position, solid.triangles[i + 1].position,
                           solid.triangles[i + 2].position});
        }
    }
    return out;
}

// Z component of (a - o) x (p - o): positive when point p lies to the left of the directed edge o
// to a.
double cross2(const float* o, const float* a, double x, double y) {
    return (a[0] - o[0]) * (y - o[1]) - (a[1] - o[1]) * (x - o[0]);
}

// A point counts as inside when it lies left of or on all three edges, which holds only for
// counter-clockwise triangles. Clockwise front triangles therefore never report a fill.
bool insideFill(const std::vector<Tri>& front, double x, double y) {
    for (const Tri& t : front) {
        double d1 = cross2(t.a, t.b, x, y), d2 = cross2(t.b, t.c, x, y), d3 = cross2(t.c, t.a, x, y);
        if (d1 >= 0 && d2 >= 0 && d3 >= 0) {
            return true;
        }
    }
    return false;
}

// fontconfig's fc-match prints the path of the best match for Times bold with no newline. The
// result is empty when popen fails or nothing is printed.
std::string fontFile() {
    std::string path;
    FILE* pipe = popen("fc-match -f '%{file}' 'Times:bold'", "r");
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        path += buffer;
    }
    if (pipe) {
        pclose(pipe);
    }
    return path;
}

// FreeType's own rasterisation of a glyph, `pixelsPerEm` to the em, origin at pixel
// (margin, margin) from the bottom left: coverage 0 to 255 per pixel, rows bottom first.
struct Raster {
    int size = 0;
    double pixelsPerEm = 0, margin = 0;
    std::vector<unsigned char> coverage;
    // FreeType writes rows top first, so y is flipped. With size 96, at(0, 0) reads index 95 * 96,
    // the start of the last row.
    int at(int x, int y) const { return coverage[(size - 1 - y) * size + x]; }
};

Raster rasterise(FT_Face face, uint32_t code, int size, double pixelsPerEm, double margin) {
    // The coverage buffer starts as size*size zeros, which FreeType then draws into.
    Raster raster{size, pixelsPerEm, margin, std::vector<unsigned char>(size * size)};
    // FT_LOAD_NO_SCALE keeps the outline in font units, so the scale below is the only scaling.
    FT_Load_Char(face, code, FT_LOAD_NO_SCALE);
    FT_Outline& outline = face->glyph->outline;
    // For example, with 2048 units per em and 100 pixels per em the factor is 100 * 64 / 2048 =
    // 3.125.
    double scale = pixelsPerEm * 64 / face->units_per_EM;  // to 26.6 fixed-point pixels
    // FT_Matrix entries are 16.16 fixed point, hence the factor 65536.
    FT_Matrix matrix{static_cast<FT_Fixed>(scale * 65536), 0, 0, static_cast<FT_Fixed>(scale * 65536)};
    FT_Outline_Transform(&outline, &matrix);
    // Shifts the glyph origin to (margin, margin) pixels, in 26.6 units.
    FT_Outline_Translate(&outline, static_cast<FT_Pos>(margin * 64), static_cast<FT_Pos>(margin * 64));
    FT_Bitmap bitmap{};
    bitmap.rows = size;
    bitmap.width = size;
    // A positive pitch means the first row in the buffer is the top one.
    bitmap.pitch = size;
    bitmap.buffer = raster.coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(face->glyph->library, &outline, &bitmap);
    return raster;
}

class FontOutlines : public ::testing::Test {
protected:
    // One face per test, opened by the fixture before each test body runs.
    OutlineFace face{"Times", true};
};

// Every digit's front face covers exactly what FreeType itself fills, holes included (0, 4, 6,
// 8, 9): pixels FreeType covers fully are filled, pixels it leaves empty are open.
TEST_F(FontOutlines, DigitsFillLikeTheFontsOwnRasteriser) {
    ASSERT_TRUE(face.isOpen());
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face ftFace;
    // fontFile() is called again in the message only to show which path failed.
    ASSERT_EQ(FT_New_Face(library, fontFile().c_str(), 0, &ftFace), 0) << fontFile();
    FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
    const int size = 96;
    const double pixelsPerEm = 100, margin = 8;
    for (char digit = '0'; digit <= '9'; ++digit) {
        GlyphSolid solid = face.glyphSolid(digit, 0, depth);
        std::vector<Tri> front = trianglesFacing(solid, 1);
        Raster raster = rasterise(ftFace, digit, size, pixelsPerEm, margin);
        int wrong = 0, open = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Undoes rasterise's transform at the pixel centre: x = 8 gives (8.5 - 8) / 100 =
                // 0.005 em.
                double ex = (x + 0.5 - margin) / pixelsPerEm, ey = (y + 0.5 - margin) / pixelsPerEm;
                int coverage = raster.at(x, y);
                bool filled = insideFill(front, ex, ey);
                // Partly covered pixels (1 to 254) lie on edges and are not judged either way.
                wrong += (coverage == 255 && !filled) || (coverage == 0 && filled);
                open += !filled;
            }
        }
        EXPECT_EQ(wrong, 0) << "digit " << digit;
        // Keeps a solid with no front triangles from passing merely by never being filled where
        // FreeType is empty.
        EXPECT_LT(open, size * size) << "digit " << digit << " has no fill";
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}

// Triangles turn counter-clockwise seen from their normal's side; the walls' normals point out
// of the filled area; the back face lies at -depth.
TEST_F(FontOutlines, SolidFacesOutward) {
    ASSERT_TRUE(face.isOpen());
    // Letters and the ampersand add curves, a descender and crossing strokes to the digits.
    for (char c : std::string("0123456789AgW&")) {
        GlyphSolid solid = face.glyphSolid(static_cast<unsigned char>(c), 0, depth);
        std::vector<Tri> front = trianglesFacing(solid, 1);
        ASSERT_FALSE(front.empty()) << c;
        // The back cap must mirror the front cap triangle for triangle.
        EXPECT_EQ(trianglesFacing(solid, -1).size(), front.size()) << c;
        int backward = 0, walls = 0, wallsInward = 0;
        for (size_t i = 0; i + 2 < solid.triangles.size(); i += 3) {
            const SolidVertex* v = &solid.triangles[i];
            double ux = v[1].position[0] - v[0].position[0], uy = v[1].position[1] - v[0].position[1],
                   uz = v[1].position[2] - v[0].position[2];
            double wx = v[2].position[0] - v[0].position[0], wy = v[2].position[1] - v[0].position[1],
                   wz = v[2].position[2] - v[0].position[2];
            // The triple product of the two edges with the normal is negative when the triangle
            // turns clockwise seen from its normal. -1e-12 leaves slivers of zero area alone.
            double facing = (uy * wz - uz * wy) * v[0].normal[0] + (uz * wx - ux * wz) * v[0].normal[1] +
                            (ux * wy - uy * wx) * v[0].normal[2];
            backward += facing < -1e-12;
            for (int k = 0; k < 3; ++k) {
                // Every vertex must lie exactly on the front or back plane.
                EXPECT_TRUE(v[k].position[2] == 0 || v[k].position[2] == -depth) << c;
            }
            // Cap triangles have a nonzero normal z; only walls, with normal z 0, get the
            // outside/inside probe.
            if (v[0].normal[2] != 0) {
                continue;
            }
            // A point just outside the wall is open, one just inside is filled.
            ++walls;
            const float* a = v[0].position;
            // A wall triangle may start with a front and a back vertex at the same x and y. The
            // third vertex then gives the wall's edge in the plane.
            bool sameSpot = v[1].position[0] == a[0] && v[1].position[1] == a[1];
            const float* b = sameSpot ? v[2].position : v[1].position;
            double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2, step = 0.003;
            // Probes 0.003 em either side of the edge's midpoint along the normal. The wall counts
            // as inward when the outer point is filled or the inner point is open.
            wallsInward += insideFill(front, mx + step * v[0].normal[0], my + step * v[0].normal[1]) ||
                           !insideFill(front, mx - step * v[0].normal[0], my - step * v[0].normal[1]);
        }
        EXPECT_EQ(backward, 0) << c;
        ASSERT_GT(walls, 0) << c;
        EXPECT_EQ(wallsInward, 0) << c << ": " << wallsInward << " of " << walls;
    }
}

TEST_F(FontOutlines, MetricsInEmUnits) {
    ASSERT_TRUE(face.isOpen());
    GlyphMetrics one = face.glyphSolid('1', 0, depth).metrics;
    for (char digit = '0'; digit <= '9'; ++digit) {
        GlyphMetrics m = face.glyphSolid(digit, 0, depth).metrics;
        EXPECT_FLOAT_EQ(m.cellIncX, one.cellIncX) << digit;  // figures share one width
        EXPECT_GT(m.blackBoxY, 0.6f) << digit;                 // a digit is about 0.68 em tall
        EXPECT_LT(m.blackBoxY, 0.75f) << digit;
        EXPECT_GT(m.blackBoxX, 0.2f) << digit;
        // The ink must end within the advance, allowing 0.05 em.
        EXPECT_LT(m.originX + m.blackBoxX, m.cellIncX + 0.05f) << digit;
        // originY is the top of the ink, so originY - blackBoxY near 0 puts the ink's bottom on
        // the baseline.
        EXPECT_NEAR(m.originY - m.blackBoxY, 0, 0.03f) << digit;  // standing on the baseline
        // Glyphs advance only horizontally.
        EXPECT_EQ(m.cellIncY, 0) << digit;
    }
    EXPECT_NEAR(one.cellIncX, 0.5f, 0.01f);
    GlyphMetrics space = face.glyphSolid(' ', 0, depth).metrics;
    // A space has an advance but no ink and no triangles.
    EXPECT_TRUE(face.glyphSolid(' ', 0, depth).triangles.empty());
    EXPECT_EQ(space.blackBoxX, 0);
    EXPECT_GT(space.cellIncX, 0.2f);
}

}  // namespace
