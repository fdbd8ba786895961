/*
 * Turns the command line into PictureOptions. Arguments are read strictly as name-value pairs, and
 * each pair goes by name to a small parser that checks form and range and writes its field only
 * when the value is good. Most defaults come from the PictureOptions initialisers, but
 * parsePictureOptions sets the watch's date and time before reading, so --time and --date each
 * overwrite only their own fields of the same std::tm. The caller prints the usage text on --help
 * or after an error.
 */
#include "tools/picture/picture_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Nothing reads these stated defaults; the text is only printed, so it must be kept in step with
// PictureOptions and parsePictureOptions by hand.
const char* const pictureUsage =
    "usage: quillomb-picture --out FILE.png [options]\n"
    "       quillomb-picture --out-frames FOLDER --frames K [options]\n"
    "  --model 0|1          Varnholt (0) or Quessant (1); default 0\n"
    "  --model-file FILE    draw this .ms3d file instead of the built-in model\n"
    "  --data DIR           folder of the texture bitmaps; default the installed one\n"
    "  --time HH:MM:SS      local time on the watch; default 10:08:37\n"
    "  --date YYYY-MM-DD    date on the watch; default 2026-03-14\n"
    "  --frame N            frames drawn before this one (motion, lights, gears); default 0\n"
    "  --motion 0..4        none, spin, tumble, see-saw, wobble; default 3\n"
    "  --speed S            motion speed; default 5\n"
    "  --reflect 0|1        reflections on hands and gears; default 0\n"
    "  --gears 0|1          gear animation; default 1\n"
    "  --draw triangles|lines|points; default triangles\n"
    "  --size WxH           picture size; default 1920x1080\n"
    "  --frames K           K > 1 writes an animated PNG of K frames, or with\n"
    "                       --out-frames K files frame-000.png, frame-001.png ...; default 1\n"
    "  --step S             drawn frames between animation frames; default 2\n"
    "  --fps F              animation frames a second; default 30\n";

namespace {

// These are the numeric values of GL_POINTS, GL_LINES and GL_TRIANGLES, kept as plain numbers
// because this file includes no GL header.
constexpr int drawModePoints = 0, drawModeLines = 1, drawModeTriangles = 4;
// This caps the width and height --size accepts; a picture takes width × height × 4 bytes, so
// 8192x8192 needs 256 MiB.
constexpr int maxPictureSide = 8192;

// The number is read in base 10 and the whole text must be used, so "12x" and "" both fail. An
// overflowing number comes back as LONG_MAX and fails the range test, and `value` is left
// untouched on any failure.
bool parseLong(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// The text is parsed as a long and then narrowed to the field's type. The range passed in keeps
// the cast lossless; for example, bool fields take only 0..1.
template <typename T>
bool parseInt(const char* text, long low, long high, T& value) {
    long parsed = 0;
    if (!parseLong(text, low, high, parsed)) return false;
    value = static_cast<T>(parsed);
    return true;
}

bool parseTime(const char* text, std::tm& time) {
    int hour = 0, minute = 0, second = 0, used = 0;
    // %n counts the characters used, so any trailing text is refused. Each %2d reads at most two
    // digits, so "100:00:00" stops at the second ':' and fails, while "1:2:3" is accepted.
    if (std::sscanf(text, "%2d:%2d:%2d%n", &hour, &minute, &second, &used) != 3 || text[used] != '\0') return false;
    if (hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) return false;
    time.tm_hour = hour, time.tm_min = minute, time.tm_sec = second;
    return true;
}

bool parseDate(const char* text, std::tm& time) {
    int year = 0, month = 0, day = 0, used = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || text[used] != '\0') return false;
    if (year < 1971 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    // tm_year counts from 1900 and tm_mon from 0, so 2026-03-14 is stored as 126, 2, 14, the same
    // form as the defaults.
    time.tm_year = year - 1900, time.tm_mon = month - 1, time.tm_mday = day;
    return true;
}

bool parseSize(const char* text, int& width, int& height) {
    int used = 0;
    // Both numbers and the 'x' are required: "1920x1080" gives 1920 and 1080, while "1920x" or
    // "1920x1080px" fail. The fields may already be written when false comes back, but parsing
    // then stops.
    if (std::sscanf(text, "%dx%d%n", &width, &height, &used) != 2 || text[used] != '\0') return false;
    return width > 0 && height > 0 && width <= maxPictureSide && height <= maxPictureSide;
}

bool parseDrawMode(const char* text, int& mode) {
    // Each comma expression assigns the mode and returns true in one statement; any other word
    // leaves mode as it was.
    if (std::strcmp(text, "triangles") == 0) return mode = drawModeTriangles, true;
    if (std::strcmp(text, "lines") == 0) return mode = drawModeLines, true;
    if (std::strcmp(text, "points") == 0) return mode = drawModePoints, true;
    return false;
}

bool parseSpeed(const char* text, float& speed) {
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // Writing the test as !(… && …) also refuses NaN, which fails every comparison. strtod accepts
    // forms such as "2.5" or "1e2".
    if (end == text || *end != '\0' || !(parsed >= 0 && parsed <= 1000)) return false;
    speed = static_cast<float>(parsed);
    return true;
}

bool parseOption(const std::string& name, const char* value, PictureOptions& options) {
    if (name == "--model") return parseInt(value, 0, 1, options.watchType);
    // The path is stored unchecked; a bad file only shows up when WatchCamera tries to load the
    // model.
    if (name == "--model-file") return options.modelFile = value, true;
    if (name == "--data") {
        options.dataDir = value;
        // This keeps the trailing '/' that PictureOptions promises for dataDir; an empty --data
        // stays empty.
        if (!options.dataDir.empty() && options.dataDir.back() != '/') options.dataDir += '/';
        return true;
    }
    if (name == "--time") return parseTime(value, options.localTime);
    if (name == "--date") return parseDate(value, options.localTime);
    if (name == "--frame") return parseLong(value, 0, 10'000'000, options.frame);
    if (name == "--motion") return parseInt(value, 0, 4, options.motionType);
    if (name == "--speed") return parseSpeed(value, options.speed);
    if (name == "--reflect") return parseInt(value, 0, 1, options.reflected);
    if (name == "--gears") return parseInt(value, 0, 1, options.animated);
    if (name == "--draw") return parseDrawMode(value, options.drawMode);
    if (name == "--size") return parseSize(value, options.width, options.height);
    // An empty name is refused here, because an empty output is how parsePictureOptions detects
    // that no output was given.
    if (name == "--out") return options.output = value, !options.output.empty();
    // This shares the output field with --out, so whichever comes later sets the path. However,
    // --out never clears frameFiles once --out-frames has set it.
    if (name == "--out-frames") return options.output = value, options.frameFiles = true, !options.output.empty();
    if (name == "--frames") return parseInt(value, 1, 10'000, options.frames);
    if (name == "--step") return parseInt(value, 1, 10'000, options.step);
    if (name == "--fps") return parseInt(value, 1, 100, options.framesPerSecond);
    return false;
}

}  // namespace

bool parsePictureOptions(int argc, const char* const* argv, PictureOptions& options, std::string& error) {
    // The default is 2026-03-14 10:08:37 (tm_mon 2 is March), set here because a std::tm has no
    // defaults of its own.
    options.localTime.tm_hour = 10, options.localTime.tm_min = 8, options.localTime.tm_sec = 37;
    options.localTime.tm_year = 2026 - 1900, options.localTime.tm_mon = 2, options.localTime.tm_mday = 14;
    // Arguments go strictly in pairs. If one option lacks its value, the next option's name is
    // taken as that value and the pairing shifts for everything after it.
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        if (!parseOption(name, argv[i + 1], options)) {
            error = "bad option or value: " + name + " " + argv[i + 1];
            return false;
        }
    }
    // Only an output is required; every other option has a default.
    if (options.output.empty()) {
        error = "no --out file or --out-frames folder";
        return false;
    }
    return true;
}
