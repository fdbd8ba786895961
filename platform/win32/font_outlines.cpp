#include "platform/font_outlines.h"

#include <windows.h>

#include <vector>

namespace platform {
namespace {

// A character height of 12 logical units; the outlines come in em units whatever the height.
constexpr int fontHeight = -12;
constexpr int boldWeight = FW_BOLD, normalWeight = FW_NORMAL;

// The run's one font, made at the first request; later requests (glyphs built as a text first
// needs them) reuse it.
HFONT runFont(const OutlineGlyphRequest& request) {
    static HFONT font = CreateFontA(fontHeight, 0, 0, 0, request.bold ? boldWeight : normalWeight, FALSE, FALSE, FALSE,
                                    ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, request.family);
    return font;
}

}  // namespace

// The font is selected into the device context of the current GL context and stays selected
// for the rest of the run; the one before it is not put back.
bool buildOutlineGlyphs(const OutlineGlyphRequest& request, GlyphMetrics* metrics) {
    std::vector<GLYPHMETRICSFLOAT> glyphs(request.count);
    HDC dc = wglGetCurrentDC();
    HFONT font = runFont(request);
    bool built = dc && font && SelectObject(dc, font) &&
                 wglUseFontOutlinesA(dc, request.firstCode, request.count, request.listBase, request.chordalDeviation,
                                     request.extrusion, WGL_FONT_POLYGONS, glyphs.data());
    for (uint32_t i = 0; i < request.count; ++i) {
        const GLYPHMETRICSFLOAT& glyph = glyphs[i];
        metrics[i] = built ? GlyphMetrics{glyph.gmfBlackBoxX, glyph.gmfBlackBoxY, glyph.gmfptGlyphOrigin.x,
                                          glyph.gmfptGlyphOrigin.y, glyph.gmfCellIncX, glyph.gmfCellIncY}
                           : GlyphMetrics{};
    }
    return built;
}

// wglUseFontOutlines needs the context's device context: nothing can be done ahead of it.
void prepareOutlineGlyphs(const OutlineGlyphRequest&) {}

}  // namespace platform
