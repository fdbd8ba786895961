/*
 * Loads a font with FreeType and turns a string into a Shape of straight-edged contours. Each
 * character's outline is walked by FreeType's decomposer, whose callbacks share one Flattener: it
 * scales font units to ems, shifts by the pen position and appends points to the last contour,
 * sampling each curve at a fixed number of steps. The contours are then tidied, measured, scaled
 * to the wanted height and centred on the origin. The Face keeps the library and face handles,
 * released in the destructor.
 */
#include "glyph_outlines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <limits>

struct GlyphOutlines::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

struct Flattener {
    Shape* shape;
    Vec2 offset;
    double scale;
    int steps;
    // The last point added: the start of the next curve.
    Vec2 last;

    Vec2 at(const FT_Vector* v) const { return Vec2{v->x * scale, v->y * scale} + offset; }
    void add(Vec2 p)
    {
        shape->back().push_back(p);
        last = p;
    }
};

Flattener& flattener(void* user) { return *static_cast<Flattener*>(user); }

int onMove(const FT_Vector* to, void* user)
{
    Flattener& f = flattener(user);
    // A move starts a new contour; line and curve callbacks append to the last contour, so each
    // contour must begin with a move.
    f.shape->emplace_back();
    f.add(f.at(to));
    return 0;
}

int onLine(const FT_Vector* to, void* user)
{
    Flattener& f = flattener(user);
    f.add(f.at(to));
    return 0;
}

int onConic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Flattener& f = flattener(user);
    Vec2 p0 = f.last, p1 = f.at(control), p2 = f.at(to);
    // Samples t = 1/steps up to 1; t = 0 is skipped because p0 is already in the contour, so 4
    // steps add 4 points, the last one `to`.
    for (int i = 1; i <= f.steps; ++i) {
        double t = double(i) / f.steps, u = 1 - t;
        f.add(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
    }
    return 0;
}

int onCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    Flattener& f = flattener(user);
    Vec2 p0 = f.last, p1 = f.at(c1), p2 = f.at(c2), p3 = f.at(to);
    for (int i = 1; i <= f.steps; ++i) {
        double t = double(i) / f.steps, u = 1 - t;
        f.add(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    return 0;
}

// Drops a closing point equal to the first and points that repeat their predecessor.
void tidy(Contour& contour)
{
    Contour clean;
    for (const Vec2& p : contour) {
        // Points closer than 1e-9 count as repeats.
        if (clean.empty() || length(p - clean.back()) > 1e-9) {
            clean.push_back(p);
        }
    }
    // A contour that returns to its start loses the closing copies, staying implicitly closed like
    // every other contour.
    while (clean.size() > 1 && length(clean.back() - clean.front()) <= 1e-9) {
        clean.pop_back();
    }
    contour = clean;
}

}  // namespace

GlyphOutlines::GlyphOutlines(const std::string& fontFile) : face_(std::make_unique<Face>())
{
    // On failure both handles stay null: valid is false and the destructor skips them.
    if (FT_Init_FreeType(&face_->library) != 0) {
        return;
    }
    if (FT_New_Face(face_->library, fontFile.c_str(), 0, &face_->face) != 0) {
        // Reset so valid reports false and the destructor skips the face.
        face_->face = nullptr;
    }
}

GlyphOutlines::~GlyphOutlines()
{
    if (face_->face) {
        FT_Done_Face(face_->face);
    }
    if (face_->library) {
        FT_Done_FreeType(face_->library);
    }
}

bool GlyphOutlines::valid() const { return face_->face != nullptr; }

Shape GlyphOutlines::text(const std::string& text, double digitHeight, int curveSteps) const
{
    FT_Face face = face_->face;
    // Move, line, conic and cubic callbacks; zero shift and delta pass coordinates unchanged.
    FT_Outline_Funcs funcs{onMove, onLine, onConic, onCubic, 0, 0};
    Shape shape;
    double pen = 0;
    double em = face->units_per_EM;
    for (char c : text) {
        // Unscaled, unhinted outlines in font units; a character that fails to load is skipped and
        // adds no advance.
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
            continue;
        }
        // 1/em turns font units into ems, so glyphs line up along the pen.
        Flattener f{&shape, {pen, 0}, 1.0 / em, curveSteps, {}};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &f);
        // Under NO_SCALE the advance is in font units too.
        pen += face->glyph->advance.x / em;
    }
    for (Contour& contour : shape) {
        tidy(contour);
    }
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const Contour& contour : shape) {
        for (const Vec2& p : contour) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // The tallest extent of all contours becomes digitHeight: a box 0.7 em high with digitHeight
    // 0.2 scales by 0.2857.
    double scale = digitHeight / (maxY - minY);
    Vec2 centre{(minX + maxX) / 2, (minY + maxY) / 2};
    for (Contour& contour : shape) {
        for (Vec2& p : contour) {
            // Centring happens before scaling, so the box's centre lands on the origin.
            p = (p - centre) * scale;
        }
    }
    return shape;
}
