#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Solid 3D text glyphs from the outlines of an installed font, one GL display list per
// character code, as a stand-in for building outline fonts from a device context.
namespace platform {

// Per-glyph metrics in em units, in the order of the outline builder's metrics record.
struct GlyphMetrics {
    float blackBoxX;  // width of the smallest box around the outline
    float blackBoxY;  // height of that box
    float originX;    // left edge of the box, from the glyph origin
    float originY;    // top edge of the box, above the baseline
    float cellIncX;   // advance to the next glyph's origin
    float cellIncY;
};

struct SolidVertex {
    float position[3];
    float normal[3];
};

// One glyph as a closed solid in em units: the filled outline at z = 0 facing +Z, the same at
// z = -depth facing -Z, and side walls facing away from the filled area. Triangles are three
// consecutive vertices, counter-clockwise seen from the side their normal points to.
struct GlyphSolid {
    std::vector<SolidVertex> triangles;
    GlyphMetrics metrics{};
};

// A scalable font face found by family name and weight.
class OutlineFace {
public:
    // Opens the face that fontconfig picks for `family` (e.g. "Times") at the weight asked.
    OutlineFace(const char* family, bool bold);
    ~OutlineFace();
    OutlineFace(const OutlineFace&) = delete;
    OutlineFace& operator=(const OutlineFace&) = delete;

    bool isOpen() const;
    // The solid of character `code` (Windows-1252); curves are cut into chords that stray at most
    // `chordalDeviation` em from them (0: a fine default). Empty, with zero metrics, when the
    // face has no outline for it.
    GlyphSolid glyphSolid(uint32_t code, float chordalDeviation, float depth) const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

struct OutlineGlyphRequest {
    const char* family;
    bool bold;
    uint32_t firstCode;      // first character code
    uint32_t count;          // number of consecutive codes
    uint32_t listBase;       // display list of firstCode; the others follow it
    float chordalDeviation;  // em; 0 = default
    float extrusion;         // depth of the solid towards -Z, em
};

// Needs a current GL context. Compiles list listBase + i with the solid of code firstCode + i
// followed by a move right by the glyph's advance, and fills `metrics[i]` (count entries).
// False when no face matches; every list is then left empty and every metric 0.
bool buildOutlineGlyphs(const OutlineGlyphRequest& request, GlyphMetrics* metrics);

// Starts finding the face and cutting the solids of a later buildOutlineGlyphs with the same
// request (its listBase aside) on a worker thread, so that the font look-up overlaps what the
// caller does meanwhile, such as creating the GL context. No GL context is needed. Where the
// glyphs come from the system's own outline builder, nothing is prepared.
void prepareOutlineGlyphs(const OutlineGlyphRequest& request);

}  // namespace platform
