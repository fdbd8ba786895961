#pragma once

#include "platform/font_outlines.h"

#include <bitset>
#include <cstdint>

// A solid 3D font: one display list per character code, drawn as text centred on the origin.
// Its lists live in the current GL context and must be released while that context is current.
class OutlineFont {
public:
    static constexpr int codeCount = 256;
    static constexpr int textSize = 256;

    OutlineFont() = default;
    virtual ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    // Reserves the lists for codes 0 to 255 and builds the glyphs of "Times" bold for the digits,
    // the only characters a date has. Any other code from 0 to 254 is built the first time a
    // text uses it: tessellating all of them would cost a large part of the start-up and keep
    // megabytes of lists that no run draws.
    void buildFont();
    // Starts cutting the digits' solids on a worker thread, ahead of buildFont, so that the font
    // look-up overlaps the creation of the GL window.
    static void prepareFont();
    // Replaces the stored text; at most textSize - 1 characters are kept.
    void setText(const char* newText);
    // Draws the stored text centred, with sphere-mapped texturing switched on.
    void drawText();
    // Formats a text and draws it centred on the origin, leaving the centring translation on
    // the current matrix.
    void printCentered(const char* format, ...) __attribute__((format(printf, 2, 3)));

    uint32_t listBase = 0;
    platform::GlyphMetrics glyphMetrics[codeCount] = {};
    char text[textSize] = {};

private:
    static platform::OutlineGlyphRequest glyphRequest(uint32_t first, uint32_t count, uint32_t listBase);
    // Builds the glyphs of codes first to first + count - 1 that are not built yet.
    void buildGlyphs(uint32_t first, uint32_t count);
    // Builds the glyphs of the text's characters that are not built yet.
    void buildGlyphsOf(const char* characters);

    std::bitset<codeCount> built_;
};
