#pragma once

#include "extrusion.h"

#include <memory>
#include <string>

// Outlines of a font's characters in em units, curves flattened into straight pieces.
class GlyphOutlines {
public:
    // Opens the font file; `valid` tells whether it could be read.
    explicit GlyphOutlines(const std::string& fontFile);
    ~GlyphOutlines();
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;

    bool valid() const;
    // The text laid out left to right, scaled so a digit is `digitHeight` high, its
    // digits' box centred on the origin. Each curve becomes `curveSteps` straight pieces.
    Shape text(const std::string& text, double digitHeight, int curveSteps) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

// The two faces a watch's text is cut from: the numerals, from a face drawn for reading at a
// glance, and the maker's name, in a face of its own.
struct WatchFonts {
    const GlyphOutlines& numerals;
    const GlyphOutlines& lettering;
};
