// Generates the two shipped watch models:
//   watch_model_generator NUMERAL_FONT LETTERING_FONT OUTPUT_DIR
// The same font files always give the same bytes.
#include "glyph_outlines.h"
#include "quessant.h"
#include "varnholt.h"
#include "watch_model.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The model is taken by value, so the counts fit and the encoding work on this call's own copy.
bool writeModel(WatchModel model, const std::string& path)
{
    std::string error;
    // On failure only the path and the reason go to stderr, and no file is opened or created.
    if (!fitCounts(model, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes = encodeMs3d(model);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers both the open and the write, so one check reports either failure.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s NUMERAL_FONT LETTERING_FONT OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    GlyphOutlines numerals(argv[1]), lettering(argv[2]);
    // Both fonts are checked before either model is built: exit code 1 means a font could not be
    // read, and 2 means a usage error.
    for (const GlyphOutlines* font : {&numerals, &lettering}) {
        if (!font->valid()) {
            std::fprintf(stderr, "cannot read the font %s\n", argv[font == &numerals ? 1 : 2]);
            return 1;
        }
    }
    const WatchFonts fonts{numerals, lettering};
    std::string dir = argv[3];
    bool ok = writeModel(buildVarnholt(fonts), dir + "/watch0.ms3d");
    // writeModel comes before `&& ok` so that the second model is still written when the first
    // failed.
    ok = writeModel(buildQuessant(fonts), dir + "/watch1.ms3d") && ok;
    return ok ? 0 : 1;
}
