// Writes the four texture bitmaps into the directory given as the only argument.
#include "tools/texture_bitmaps/finishes.h"

#include <cstdio>

namespace {

constexpr int bitmapSize = 256;

struct BitmapFile {
    const char* name;
    Bitmap (*make)(int size);
};

const BitmapFile bitmapFiles[] = {
    {"gold-Modified.bmp", goldStudio},
    {"dark_me-Modified.bmp", darkSteel},
    {"me1.bmp", turnedSilver},
    {"me2.bmp", genevaStripes},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    for (const BitmapFile& file : bitmapFiles) {
        std::string path = std::string(argv[1]) + "/" + file.name;
        if (!writeBmpFile(path, file.make(bitmapSize))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
