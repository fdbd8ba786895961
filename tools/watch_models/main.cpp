// Generates the two shipped watch models: watch_model_generator FONT_FILE OUTPUT_DIR.
// The same font file always gives the same bytes.
#include "glyph_outlines.h"
#include "quessant.h"
#include "varnholt.h"
#include "watch_model.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeModel(WatchModel model, const std::string& path)
{
    std::string error;
    if (!fitCounts(model, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes = encodeMs3d(model);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT_FILE OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    GlyphOutlines font(argv[1]);
    if (!font.valid()) {
        std::fprintf(stderr, "cannot read the font %s\n", argv[1]);
        return 1;
    }
    std::string dir = argv[2];
    bool ok = writeModel(buildVarnholt(font), dir + "/watch0.ms3d");
    ok = writeModel(buildQuessant(font), dir + "/watch1.ms3d") && ok;
    return ok ? 0 : 1;
}
