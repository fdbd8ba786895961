/*
 * Builds and draws a 3D outline font as display lists, one list per character code. Lists are
 * reserved up front, the digits are built at once, and other codes are built lazily, tracked in
 * built_. printCentered builds any missing glyphs, measures the text and then calls the lists.
 */
#include "saver/scene/outline_font.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Depth of each glyph's solid, in em units.
constexpr float extrusionEm = 0.05f;
// Codes 0 to 254 get glyphs; the last list stays empty.
constexpr uint32_t glyphCodeCount = OutlineFont::codeCount - 1;
constexpr uint32_t digitCount = 10;

}  // namespace

OutlineFont::~OutlineFont() {
    if (listBase != 0) {
        // Frees all 256 reserved lists, built or not; it needs the same context that created them.
        glDeleteLists(listBase, codeCount);
    }
}

platform::OutlineGlyphRequest OutlineFont::glyphRequest(uint32_t first, uint32_t count, uint32_t listBase) {
    // Code c maps to list listBase + c, which matches the glListBase offset used when drawing.
    return {"Times", true, first, count, listBase + first, 0.0f, extrusionEm};
}

// Uses list base 0 since no lists exist yet; it asks only for the digits that buildFont builds
// next.
void OutlineFont::prepareFont() { platform::prepareOutlineGlyphs(glyphRequest('0', digitCount, 0)); }

void OutlineFont::buildFont() {
    // glGenLists returns 0 on failure, which turns every later build into a no-op.
    listBase = glGenLists(codeCount);
    buildGlyphs('0', digitCount);
}

void OutlineFont::buildGlyphs(uint32_t first, uint32_t count) {
    if (listBase == 0 || first >= glyphCodeCount) return;
    // Clamps to code 254: first 250, count 10 builds 250 to 253, and first 255 builds nothing.
    count = std::min(count, glyphCodeCount - first);
    platform::buildOutlineGlyphs(glyphRequest(first, count, listBase), glyphMetrics + first);
    for (uint32_t code = first; code < first + count; ++code) built_.set(code);
}

void OutlineFont::buildGlyphsOf(const char* characters) {
    for (const char* c = characters; *c; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        // Code 255 is never marked built; it reaches buildGlyphs each time, which then returns at
        // once.
        if (!built_.test(code)) buildGlyphs(code, 1);
    }
}

void OutlineFont::setText(const char* newText) {
    // Zeroed first, and the copy stops one byte short, so the text always ends in NUL.
    std::memset(text, 0, sizeof text);
    if (newText != nullptr) {
        std::strncpy(text, newText, sizeof text - 1);
    }
}

void OutlineFont::drawText() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    printCentered("%s", text);
}

void OutlineFont::printCentered(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    char buffer[textSize] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);

    // Glyphs must be built before measuring so that new characters have their metrics filled in.
    buildGlyphsOf(buffer);
    size_t length = std::strlen(buffer);
    float width = 0;
    for (size_t i = 0; i < length; ++i) {
        // Adds up the advances: two glyphs of advance w give width 2w and a shift of -w.
        width += glyphMetrics[static_cast<unsigned char>(buffer[i])].cellIncX;
    }
    glTranslatef(-width / 2, 0.0f, 0.0f);

    // Saves the list base so the caller's glListBase comes back afterwards.
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    // Each byte is added to listBase; code 255 calls its empty list and, with zero metrics, adds
    // no width.
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, buffer);
    glPopAttrib();
}
