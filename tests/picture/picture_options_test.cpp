/*
 * Checks parsePictureOptions: a full command line must fill every field of PictureOptions with the
 * converted value, and each line in a table of single flaws must be refused.
 */
#include "tools/picture/picture_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the program name in front as argv[0], which the parser expects; the error text is thrown
// away.
bool parse(std::vector<const char*> args, PictureOptions& options) {
    args.insert(args.begin(), "quillomb-picture");
    std::string error;
    return parsePictureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(PictureOptions, TakesEveryOptionItNames) {
    PictureOptions options;
    ASSERT_TRUE(parse({"--model", "1", "--time", "03:45:10", "--date", "2024-02-29", "--frame", "300", "--motion",
                       "1", "--speed", "2.5", "--reflect", "1", "--gears", "0", "--draw", "lines", "--size",
                       "1080x1920", "--frames", "12", "--step", "3", "--fps", "25", "--data", "/d",
                       "--out", "a.png"},
                      options));
    EXPECT_EQ(options.watchType, 1);
    EXPECT_EQ(options.localTime.tm_hour, 3);
    EXPECT_EQ(options.localTime.tm_min, 45);
    EXPECT_EQ(options.localTime.tm_sec, 10);
    // struct tm counts years from 1900 and months from 0, so 2024-02-29 gives 124 and 1.
    EXPECT_EQ(options.localTime.tm_year, 124);
    EXPECT_EQ(options.localTime.tm_mon, 1);
    EXPECT_EQ(options.localTime.tm_mday, 29);
    EXPECT_EQ(options.frame, 300);
    EXPECT_EQ(options.motionType, 1);
    EXPECT_FLOAT_EQ(options.speed, 2.5f);
    EXPECT_TRUE(options.reflected);
    // Expected false because "--gears 0" was passed.
    EXPECT_FALSE(options.animated);
    // "--draw lines" is expected to come out as mode 1.
    EXPECT_EQ(options.drawMode, 1);
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 1920);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.step, 3);
    EXPECT_EQ(options.framesPerSecond, 25);
    // The parser adds a trailing slash to the data folder: "/d" becomes "/d/".
    EXPECT_EQ(options.dataDir, "/d/");
    EXPECT_EQ(options.output, "a.png");
    EXPECT_FALSE(options.frameFiles);

    // "--out-frames" names a folder for separate frame files instead of a single output file.
    PictureOptions frames;
    ASSERT_TRUE(parse({"--out-frames", "shots", "--frames", "3"}, frames));
    EXPECT_TRUE(frames.frameFiles);
    EXPECT_EQ(frames.output, "shots");
}

// Each case carries one flaw: a missing output, a missing value, or a value that is out of range
// or malformed. Examples are a time without seconds, month 13, a zero width, three size
// dimensions, a negative speed, a frame written as "1e3", an unknown draw mode and an unknown
// option.
TEST(PictureOptions, RefusesWhatItCannotDraw) {
    const std::vector<std::vector<const char*>> cases = {
        {},                                        // no output
        {"--out"},                                 // no value
        {"--out", "a.png", "--model", "2"},        // no such watch
        {"--out", "a.png", "--time", "24:00:00"},  // no such hour
        {"--out", "a.png", "--time", "10:08"},
        {"--out", "a.png", "--date", "2024-13-01"},
        {"--out", "a.png", "--size", "0x100"},
        {"--out", "a.png", "--size", "100x100x3"},
        {"--out", "a.png", "--motion", "5"},
        {"--out", "a.png", "--speed", "-1"},
        {"--out", "a.png", "--frame", "1e3"},
        {"--out", "a.png", "--draw", "quads"},
        {"--out", "a.png", "--colour", "red"},
    };
    for (const auto& args : cases) {
        // A fresh options object per case keeps one case's partly parsed values out of the next.
        PictureOptions options;
        std::string joined;
        // The joined arguments appear in the failure message to show which case was accepted.
        for (const char* arg : args) joined += std::string(arg) + " ";
        EXPECT_FALSE(parse(args, options)) << joined;
    }
}

}  // namespace
