#pragma once

#include "platform/font_outlines.h"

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

    // Reserves the lists and builds the glyphs of "Times" bold for codes 0 to 254.
    void buildFont();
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
};
