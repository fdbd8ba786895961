// quillomb-picture: pictures and short animations of the watches, drawn by the screensaver's
// own frame code off screen. quillomb-picture --help lists the options.
#include "tools/picture/picture_options.h"
#include "tools/picture/watch_camera.h"

#include <cstdio>
#include <cstring>

namespace {

// Exit code 2 means the command line was refused; 1 means a later step failed.
constexpr int usageExitCode = 2;
constexpr int failureExitCode = 1;

int fail(const std::string& message) {
    std::fprintf(stderr, "quillomb-picture: %s\n", message.c_str());
    return failureExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // --help works only as the sole argument; anywhere else the parser sees it as an unknown
    // option.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(pictureUsage, stdout);
        return 0;
    }
    PictureOptions options;
    // The default folder is set before parsing so that --data can replace it, and it ends in '/'
    // just as a parsed --data does.
    options.dataDir = QUILLOMB_INSTALLED_DATA_DIR "/";
    std::string error;
    if (!parsePictureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quillomb-picture: %s\n%s", error.c_str(), pictureUsage);
        return usageExitCode;
    }
    WatchCamera camera(options);
    if (!camera.ready(error)) return fail(error);

    std::vector<RgbaPicture> frames;
    // All frames are drawn before any file is written. Frame numbers start at --frame and go up by
    // step: --frame 10 --step 2 --frames 3 draws 10, 12 and 14.
    for (int i = 0; i < options.frames; ++i) {
        frames.push_back(camera.pictureAt(options.frame + long(i) * options.step));
    }
    if (options.frameFiles) {
        for (size_t i = 0; i < frames.size(); ++i) {
            char name[32];
            // %03zu gives frame-000.png up to frame-999.png, and past that the number simply
            // widens. The leading '/' is there because output names a folder.
            std::snprintf(name, sizeof name, "/frame-%03zu.png", i);
            if (!writePng(options.output + name, frames[i])) return fail("cannot write " + options.output + name);
        }
        return 0;
    }
    // A single frame always gives a still PNG; more than one gives an animated PNG.
    const bool written = options.frames == 1 ? writePng(options.output, frames.front())
                                             : writeAnimatedPng(options.output, frames, options.framesPerSecond);
    return written ? 0 : fail("cannot write " + options.output);
}
