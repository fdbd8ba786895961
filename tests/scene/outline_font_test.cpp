#include "saver/scene/outline_font.h"

#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int viewSize = 128;

class OutlineFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<testsupport::OffscreenGlContext>(viewSize, viewSize);
        font.buildFont();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    float matrixX() {
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        return m[12];
    }

    std::unique_ptr<testsupport::OffscreenGlContext> context;
    OutlineFont font;
};

TEST_F(OutlineFontTest, BuildsAListAndMetricsForCodes0To254) {
    ASSERT_NE(font.listBase, 0u);
    for (int code = 0; code < 255; ++code) {
        EXPECT_TRUE(glIsList(font.listBase + code)) << code;
    }
    glCallList(font.listBase + 255);  // reserved but empty: the pen stays
    EXPECT_EQ(matrixX(), 0);
    EXPECT_EQ(font.glyphMetrics[255].cellIncX, 0);
    EXPECT_GT(font.glyphMetrics['7'].cellIncX, 0.4f);
    EXPECT_GT(font.glyphMetrics['7'].blackBoxY, 0.6f);
}

// Only the digits are built with the font; any other character when a text first has it.
TEST_F(OutlineFontTest, OtherCharactersAreBuiltWhenATextFirstUsesThem) {
    EXPECT_GT(font.glyphMetrics['0'].cellIncX, 0.4f);
    EXPECT_EQ(font.glyphMetrics['W'].cellIncX, 0);
    font.printCentered("W");
    const float width = font.glyphMetrics['W'].cellIncX;
    EXPECT_GT(width, 0.6f);
    EXPECT_NEAR(matrixX(), width / 2, 1e-5f) << "drawn with the glyph it has just built";
}

// The text is centred on its advance: the translation is half the sum of the increments, and
// each list moves on by its own, so the pen ends half the width right of the origin.
TEST_F(OutlineFontTest, PrintCenteredCentresOnTheAdvances) {
    struct Case {
        const char* text;
    } cases[] = {{"7"}, {"31"}, {""}};
    for (const Case& c : cases) {
        float width = 0;
        for (const char* p = c.text; *p; ++p) {
            width += font.glyphMetrics[static_cast<unsigned char>(*p)].cellIncX;
        }
        glLoadIdentity();
        font.printCentered("%s", c.text);
        EXPECT_NEAR(matrixX(), width / 2, 1e-5f) << '"' << c.text << '"';
    }
    // The list base is put back.
    GLint base = -1;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 0);
}

TEST_F(OutlineFontTest, SetTextClearsTheWholeBuffer) {
    font.setText("31");
    font.setText("7");
    EXPECT_STREQ(font.text, "7");
    std::vector<char> rest(font.text + 1, font.text + OutlineFont::textSize);
    EXPECT_EQ(rest, std::vector<char>(rest.size(), 0));

    std::string longText(400, '1');
    font.setText(longText.c_str());
    EXPECT_EQ(std::strlen(font.text), OutlineFont::textSize - 1u);
}

TEST_F(OutlineFontTest, DrawTextSwitchesOnSphereMappedTexturing) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    font.setText("8");
    font.drawText();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// Seen from the front, a "0" is a filled ring with an open counter.
TEST_F(OutlineFontTest, ZeroDrawsARingWithAHole) {
    const platform::GlyphMetrics& zero = font.glyphMetrics['0'];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, -0.2, 0.8, -1, 1);  // one em across the view
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glCallList(font.listBase + '0');
    std::vector<unsigned char> pixels(viewSize * viewSize);
    glReadPixels(0, 0, viewSize, viewSize, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    auto at = [&](double x, double y) {
        int px = static_cast<int>(x * viewSize), py = static_cast<int>((y + 0.2) * viewSize);
        return pixels[py * viewSize + px];
    };
    double centreX = zero.originX + zero.blackBoxX / 2, centreY = zero.originY - zero.blackBoxY / 2;
    EXPECT_EQ(at(centreX, centreY), 0) << "the counter is filled";
    // Just inside the left edge of the black box, half way up: the thick stroke.
    EXPECT_EQ(at(zero.originX + 0.03, centreY), 255) << "the stroke is open";
    EXPECT_EQ(at(zero.originX + zero.cellIncX + 0.1, centreY), 0);
}

// Glyphs cut ahead on the worker thread are the ones a build without it makes, and a build
// that asks for other glyphs than were prepared gets its own.
TEST(OutlineGlyphsPrepared, PreparedGlyphsGoOnlyToTheBuildThatAsksForThem) {
    testsupport::OffscreenGlContext context(16, 16);
    constexpr uint32_t digits = 10;
    const GLuint lists = glGenLists(2 * digits + 2);
    auto request = [&](uint32_t first, uint32_t count, uint32_t list) {
        return platform::OutlineGlyphRequest{"Times", true, first, count, lists + list, 0.0f, 0.05f};
    };
    platform::GlyphMetrics plainDigits[digits], preparedDigits[digits], plainLetter{}, letter{};
    ASSERT_TRUE(platform::buildOutlineGlyphs(request('0', digits, 0), plainDigits));
    ASSERT_TRUE(platform::buildOutlineGlyphs(request('A', 1, digits), &plainLetter));

    platform::prepareOutlineGlyphs(request('0', digits, 0));
    ASSERT_TRUE(platform::buildOutlineGlyphs(request('A', 1, digits + 1), &letter));
    ASSERT_TRUE(platform::buildOutlineGlyphs(request('0', digits, digits + 2), preparedDigits));
    EXPECT_EQ(0, std::memcmp(&plainLetter, &letter, sizeof letter));
    EXPECT_EQ(0, std::memcmp(plainDigits, preparedDigits, sizeof preparedDigits));
    glDeleteLists(lists, 2 * digits + 2);
}

TEST(OutlineFontLifetime, DestructionDeletesTheLists) {
    testsupport::OffscreenGlContext context(16, 16);
    GLuint base = 0;
    {
        OutlineFont font;
        font.buildFont();
        base = font.listBase;
        ASSERT_TRUE(glIsList(base + '1'));
    }
    EXPECT_FALSE(glIsList(base + '1'));
}

}  // namespace
