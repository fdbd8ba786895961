#include "platform/font_outlines.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <optional>
#include <string>

namespace platform {
namespace {

// Largest chord distance when the caller asks for the default (0): a third of a pixel for a
// date one em across 60 pixels, so its round digits show no facets, at half the triangles
// (and half the build time) of a finer cut.
constexpr double defaultDeviationEm = 0.005;
constexpr int maxCurveSegments = 64;

// Windows-1252 codes 0x80 to 0x9F as Unicode; 0 marks the five unassigned codes.
constexpr uint32_t windows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

uint32_t unicodeOf(uint32_t code) {
    constexpr uint32_t highFirst = 0x80, highLast = 0x9F;
    return code >= highFirst && code <= highLast ? windows1252High[code - highFirst] : code;
}

struct Point {
    double x, y;
};
using Contour = std::vector<Point>;

// The outline of one glyph in em units, curves cut into chords.
struct FlatOutline {
    std::vector<Contour> contours;
    double deviation;
    double emScale;
};

Point toEm(const FT_Vector* v, double emScale) { return {v->x * emScale, v->y * emScale}; }

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// n equal steps in t keep a Bézier of degree d within |second difference| * d (d - 1) / (8 n^2)
// of its chords.
int segmentsFor(double secondDifference, double degreeFactor, double deviation) {
    double n = std::ceil(std::sqrt(secondDifference * degreeFactor / (8.0 * deviation)));
    return std::clamp(static_cast<int>(n), 1, maxCurveSegments);
}

int moveTo(const FT_Vector* to, void* user) {
    auto* outline = static_cast<FlatOutline*>(user);
    outline->contours.push_back({toEm(to, outline->emScale)});
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* outline = static_cast<FlatOutline*>(user);
    outline->contours.back().push_back(toEm(to, outline->emScale));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* outline = static_cast<FlatOutline*>(user);
    Contour& contour = outline->contours.back();
    Point p0 = contour.back(), p1 = toEm(control, outline->emScale), p2 = toEm(to, outline->emScale);
    int n = segmentsFor(length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y), 2, outline->deviation);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        contour.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                           u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* outline = static_cast<FlatOutline*>(user);
    Contour& contour = outline->contours.back();
    Point p0 = contour.back(), p1 = toEm(control1, outline->emScale);
    Point p2 = toEm(control2, outline->emScale), p3 = toEm(to, outline->emScale);
    double bend = std::max(length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                           length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    int n = segmentsFor(bend, 6, outline->deviation);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        contour.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                           a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return 0;
}

// Drops repeated points and a closing point equal to the first: the tessellator and the side
// walls both want each corner once.
void dropRepeatedPoints(Contour& contour) {
    auto same = [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; };
    contour.erase(std::unique(contour.begin(), contour.end(), same), contour.end());
    while (contour.size() > 1 && same(contour.front(), contour.back())) {
        contour.pop_back();
    }
}

FlatOutline flatten(FT_Outline& ftOutline, double emScale, double deviation) {
    FlatOutline outline{{}, deviation, emScale};
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    FT_Outline_Decompose(&ftOutline, &funcs, &outline);
    for (Contour& contour : outline.contours) {
        dropRepeatedPoints(contour);
    }
    outline.contours.erase(std::remove_if(outline.contours.begin(), outline.contours.end(),
                                          [](const Contour& c) { return c.size() < 3; }),
                           outline.contours.end());
    return outline;
}

// What the tessellator hands back while it runs: vertices it makes at crossings (a deque keeps
// their addresses stable) and the triangles of the filled face.
struct TessOutput {
    std::deque<std::array<GLdouble, 3>> points;
    std::vector<Point> triangles;
};

void GLAPIENTRY tessCombine(const GLdouble coords[3], void*[4], const GLfloat[4], void** out,
                            void* user) {
    auto* output = static_cast<TessOutput*>(user);
    output->points.push_back({coords[0], coords[1], coords[2]});
    *out = output->points.back().data();
}

void GLAPIENTRY tessVertex(void* vertex, void* user) {
    const auto* p = static_cast<const GLdouble*>(vertex);
    static_cast<TessOutput*>(user)->triangles.push_back({p[0], p[1]});
}

// An edge-flag callback makes the tessellator emit separate triangles only (no fans or strips).
void GLAPIENTRY tessEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY tessBegin(GLenum, void*) {}

// The outline filled under the non-zero winding rule, so the holes of 0, 4, 6, 8 and 9 stay
// open whichever way the font turns its contours; triangles counter-clockwise seen from +Z.
std::vector<Point> fillOutline(const FlatOutline& outline) {
    TessOutput output;
    GLUtesselator* tess = gluNewTess();
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(tessCombine));
    gluTessBeginPolygon(tess, &output);
    for (const Contour& contour : outline.contours) {
        gluTessBeginContour(tess);
        for (const Point& p : contour) {
            output.points.push_back({p.x, p.y, 0});
            gluTessVertex(tess, output.points.back().data(), output.points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return output.triangles;
}

SolidVertex vertex(const Point& p, double z, double nx, double ny, double nz) {
    auto f = [](double v) { return static_cast<float>(v); };
    return {{f(p.x), f(p.y), f(z)}, {f(nx), f(ny), f(nz)}};
}

void addFaces(const std::vector<Point>& fill, double depth, std::vector<SolidVertex>& out) {
    for (const Point& p : fill) {
        out.push_back(vertex(p, 0, 0, 0, 1));
    }
    // The back face: the same triangles turned round.
    for (size_t i = 0; i + 2 < fill.size(); i += 3) {
        for (size_t corner : {i, i + 2, i + 1}) {
            out.push_back(vertex(fill[corner], -depth, 0, 0, -1));
        }
    }
}

// One flat quad (two triangles) per chord; `fillLeft` tells on which side of its direction a
// contour is filled, so the normal points to the other side.
void addWalls(const FlatOutline& outline, double depth, bool fillLeft,
              std::vector<SolidVertex>& out) {
    double outward = fillLeft ? 1.0 : -1.0;
    for (const Contour& contour : outline.contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
            const Point& a = contour[i];
            const Point& b = contour[(i + 1) % contour.size()];
            double dx = b.x - a.x, dy = b.y - a.y, len = length(dx, dy);
            double nx = outward * dy / len, ny = -outward * dx / len;
            const Point& first = fillLeft ? a : b;
            const Point& second = fillLeft ? b : a;
            SolidVertex frontFirst = vertex(first, 0, nx, ny, 0);
            SolidVertex backFirst = vertex(first, -depth, nx, ny, 0);
            SolidVertex backSecond = vertex(second, -depth, nx, ny, 0);
            SolidVertex frontSecond = vertex(second, 0, nx, ny, 0);
            out.insert(out.end(), {frontFirst, backFirst, backSecond});
            out.insert(out.end(), {frontFirst, backSecond, frontSecond});
        }
    }
}

GlyphMetrics metricsOf(FT_GlyphSlot glyph, double emScale) {
    FT_BBox box{};
    if (glyph->outline.n_points > 0) {
        FT_Outline_Get_BBox(&glyph->outline, &box);
    }
    auto em = [emScale](FT_Pos v) { return static_cast<float>(v * emScale); };
    return {em(box.xMax - box.xMin), em(box.yMax - box.yMin), em(box.xMin), em(box.yMax),
            em(glyph->metrics.horiAdvance), 0.0f};
}

// The font file that fontconfig picks for the family and weight. The configuration is loaded
// for this one look-up and let go of at once: the glyphs are built once per run, and the
// configuration with its font caches would otherwise stay in memory for the whole run.
bool findFontFile(const char* family, bool bold, std::string& path, int& faceIndex) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    bool found = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        path = reinterpret_cast<const char*>(file);
        faceIndex = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcConfigDestroy(config);
    return found;
}

// The solid goes into the list as one array draw: the list keeps the vertices, not the arrays,
// and compiling one draw is far quicker than compiling two calls per vertex.
void compileGlyph(const GlyphSolid& solid, uint32_t list) {
    glNewList(list, GL_COMPILE);
    if (!solid.triangles.empty()) {
        glVertexPointer(3, GL_FLOAT, sizeof(SolidVertex), solid.triangles[0].position);
        glNormalPointer(GL_FLOAT, sizeof(SolidVertex), solid.triangles[0].normal);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(solid.triangles.size()));
    }
    glTranslatef(solid.metrics.cellIncX, solid.metrics.cellIncY, 0.0f);
    glEndList();
}

}  // namespace

struct OutlineFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

OutlineFace::OutlineFace(const char* family, bool bold) : handles_(std::make_unique<Handles>()) {
    std::string path;
    int faceIndex = 0;
    if (!findFontFile(family, bold, path, faceIndex) || FT_Init_FreeType(&handles_->library) != 0) {
        return;
    }
    if (FT_New_Face(handles_->library, path.c_str(), faceIndex, &handles_->face) != 0) {
        handles_->face = nullptr;
    } else if (!FT_IS_SCALABLE(handles_->face)) {
        FT_Done_Face(handles_->face);
        handles_->face = nullptr;
    } else {
        FT_Select_Charmap(handles_->face, FT_ENCODING_UNICODE);
    }
}

OutlineFace::~OutlineFace() {
    if (handles_->face) {
        FT_Done_Face(handles_->face);
    }
    if (handles_->library) {
        FT_Done_FreeType(handles_->library);
    }
}

bool OutlineFace::isOpen() const { return handles_->face != nullptr; }

GlyphSolid OutlineFace::glyphSolid(uint32_t code, float chordalDeviation, float depth) const {
    GlyphSolid solid;
    FT_Face face = handles_->face;
    if (!face) {
        return solid;
    }
    FT_UInt index = FT_Get_Char_Index(face, unicodeOf(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return solid;
    }
    double emScale = 1.0 / face->units_per_EM;
    double deviation = chordalDeviation > 0 ? chordalDeviation : defaultDeviationEm;
    solid.metrics = metricsOf(face->glyph, emScale);
    FlatOutline outline = flatten(face->glyph->outline, emScale, deviation);
    bool fillLeft = FT_Outline_Get_Orientation(&face->glyph->outline) == FT_ORIENTATION_FILL_LEFT;
    addFaces(fillOutline(outline), depth, solid.triangles);
    addWalls(outline, depth, fillLeft, solid.triangles);
    return solid;
}

namespace {

// The solids of one request, or none when no face matched.
struct GlyphBatch {
    bool faceFound = false;
    std::vector<GlyphSolid> solids;
};

GlyphBatch cutGlyphs(const std::string& family, const OutlineGlyphRequest& request) {
    GlyphBatch batch;
    OutlineFace face(family.c_str(), request.bold);
    batch.faceFound = face.isOpen();
    if (!batch.faceFound) return batch;
    for (uint32_t i = 0; i < request.count; ++i) {
        batch.solids.push_back(face.glyphSolid(request.firstCode + i, request.chordalDeviation, request.extrusion));
    }
    return batch;
}

// The one batch being cut ahead of its build; its request's family points into `family`.
struct PreparedBatch {
    std::string family;
    OutlineGlyphRequest request{};
    std::future<GlyphBatch> batch;
};
PreparedBatch prepared;

// Whether two requests ask for the same solids; where their lists go does not matter.
bool sameGlyphs(const OutlineGlyphRequest& a, const OutlineGlyphRequest& b) {
    return std::strcmp(a.family, b.family) == 0 && a.bold == b.bold && a.firstCode == b.firstCode &&
           a.count == b.count && a.chordalDeviation == b.chordalDeviation && a.extrusion == b.extrusion;
}

std::optional<GlyphBatch> takePrepared(const OutlineGlyphRequest& request) {
    if (!prepared.batch.valid() || !sameGlyphs(request, prepared.request)) return std::nullopt;
    return prepared.batch.get();
}

}  // namespace

void prepareOutlineGlyphs(const OutlineGlyphRequest& request) {
    prepared.family = request.family;
    prepared.request = request;
    prepared.request.family = prepared.family.c_str();
    prepared.batch = std::async(std::launch::async, cutGlyphs, prepared.family, request);
}

bool buildOutlineGlyphs(const OutlineGlyphRequest& request, GlyphMetrics* metrics) {
    std::fill(metrics, metrics + request.count, GlyphMetrics{});
    std::optional<GlyphBatch> batch = takePrepared(request);
    if (!batch) batch = cutGlyphs(request.family, request);
    if (!batch->faceFound) {
        return false;
    }
    // The arrays are client state, not list state: switch them on only while compiling.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (uint32_t i = 0; i < request.count; ++i) {
        metrics[i] = batch->solids[i].metrics;
        compileGlyph(batch->solids[i], request.listBase + i);
    }
    glPopClientAttrib();
    return true;
}

}  // namespace platform
