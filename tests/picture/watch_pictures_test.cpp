// Pictures of both watches drawn by the picture tool, against committed references, and the
// seconds hand's contrast with what lies under it. A failed comparison leaves its picture in
// the build tree, tests/picture-results/.
#include "tests/picture/picture_file.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

using testsupport::Picture;
using testsupport::readPng;
using testsupport::takePicture;

const std::string referenceDir = QUILLOMB_SOURCE_DIR "/tests/picture/reference/";

// Drawing on another GL or font set-up moves edges by a pixel: a changed model, bitmap or
// drawing step changes far more. Mean absolute difference per channel, and the share of
// pixels off by more than a quarter of the range.
constexpr double maxMeanDifference = 2.0;
constexpr int farOffLevel = 64;
constexpr double maxFarOffShare = 0.01;

struct Reference {
    const char* name;
    std::vector<std::string> options;
};

const Reference references[] = {
    {"varnholt_10-08-37_f40", {"--model", "0", "--time", "10:08:37", "--frame", "40", "--motion", "3"}},
    {"varnholt_03-45-10_f300", {"--model", "0", "--time", "03:45:10", "--frame", "300", "--motion", "2",
                                "--reflect", "1"}},
    {"quessant_10-08-37_f40", {"--model", "1", "--time", "10:08:37", "--frame", "40", "--motion", "3"}},
    {"quessant_03-45-10_f300", {"--model", "1", "--time", "03:45:10", "--frame", "300", "--motion", "1",
                                "--reflect", "1"}},
};
const std::vector<std::string> referenceSize{"--size", "480x270"};

struct Difference {
    double mean = 0;
    double farOffShare = 0;
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    size_t farOff = 0;
    const size_t pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(int(a.rgba[4 * i + c]) - int(b.rgba[4 * i + c]));
            d.mean += delta;
            worst = std::max(worst, delta);
        }
        if (worst > farOffLevel) ++farOff;
    }
    d.mean /= double(pixels * 3);
    d.farOffShare = double(farOff) / double(pixels);
    return d;
}

// Set QUILLOMB_UPDATE_REFERENCES=1 to write the references anew after an intended change.
TEST(WatchPictures, MatchTheReferences) {
    const std::string resultDir = QUILLOMB_BINARY_DIR "/tests/picture-results/";
    std::filesystem::create_directories(resultDir);
    const bool update = std::getenv("QUILLOMB_UPDATE_REFERENCES") != nullptr;
    for (const Reference& reference : references) {
        SCOPED_TRACE(reference.name);
        const std::string referencePath = referenceDir + reference.name + ".png";
        const std::string path = update ? referencePath : resultDir + reference.name + ".png";
        std::vector<std::string> options = reference.options;
        options.insert(options.end(), referenceSize.begin(), referenceSize.end());
        ASSERT_EQ(takePicture(options, path), 0);
        const Picture drawn = readPng(path), expected = readPng(referencePath);
        ASSERT_FALSE(drawn.empty());
        ASSERT_FALSE(expected.empty()) << "no reference " << referencePath;
        ASSERT_EQ(drawn.width, expected.width);
        ASSERT_EQ(drawn.height, expected.height);
        const Difference d = compare(drawn, expected);
        EXPECT_LE(d.mean, maxMeanDifference) << "picture kept in " << path;
        EXPECT_LE(d.farOffShare, maxFarOffShare) << "picture kept in " << path;
    }
}

// Varnholt at its largest and nearest: the pulse at its peak with the drift towards the viewer,
// at the turn of the motion that reaches furthest (for the spin: the crown and a lug towards the
// viewer). Every phase moves on by 0.01 x speed a frame and the spin by 50 degrees for each unit
// of phase, so a few frames at a high speed reach such a moment; spin and pulse keep their ratio
// at every speed. Nothing of the watch may reach the picture's edge, and the watch still fills
// most of the screen's narrower side.
struct LargestWatch {
    const char* screen;
    std::vector<std::string> options;
};

const LargestWatch largestWatches[] = {
    {"16:9, spin", {"--size", "480x270", "--motion", "1", "--frame", "12", "--speed", "955.425"}},
    {"16:9, no motion", {"--size", "480x270", "--motion", "0", "--frame", "1", "--speed", "157.08"}},
    {"4:3, spin", {"--size", "400x300", "--motion", "1", "--frame", "12", "--speed", "955.425"}},
    {"4:3, tumble", {"--size", "400x300", "--motion", "2", "--frame", "1", "--speed", "170.2"}},
    {"portrait, spin", {"--size", "270x480", "--motion", "1", "--frame", "3", "--speed", "891"}},
    {"portrait, tumble", {"--size", "270x480", "--motion", "2", "--frame", "1", "--speed", "136.1"}},
};
constexpr double minNarrowerSideShare = 0.55;

// The smallest rectangle holding every pixel that is not the black background.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box watchBox(const Picture& picture) {
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* pixel = &picture.rgba[4 * (size_t(y) * size_t(picture.width) + size_t(x))];
            if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(WatchPictures, VarnholtStaysOnTheScreenAtItsLargest) {
    testsupport::TempDir dir;
    for (const LargestWatch& c : largestWatches) {
        SCOPED_TRACE(c.screen);
        const std::string path = dir.path() + "/largest.png";
        std::vector<std::string> options{"--model", "0"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(takePicture(options, path), 0);
        const Picture picture = readPng(path);
        const Box box = watchBox(picture);
        ASSERT_FALSE(box.empty());
        std::printf("%s: watch in x %d..%d of %d, y %d..%d of %d\n", c.screen, box.left, box.right, picture.width,
                    box.top, box.bottom, picture.height);
        EXPECT_GT(box.left, 0);
        EXPECT_GT(box.top, 0);
        EXPECT_LT(box.right, picture.width - 1);
        EXPECT_LT(box.bottom, picture.height - 1);
        const bool landscape = picture.width >= picture.height;
        const int across = landscape ? box.bottom - box.top + 1 : box.right - box.left + 1;
        EXPECT_GE(across, minNarrowerSideShare * std::min(picture.width, picture.height));
    }
}

// The seconds hand against what lies under it, pointing to 12, 3, 6 and 9. Pictures of a
// resting watch at s, s + 20 and s + 40 seconds differ only in that hand: where the one at s
// differs from both others, it lies, and the others show what lies under it. Most of the
// hand must stand out from that by a fifth of the luma range.
constexpr double footprintLuma = 4;   // of 255: the hand is there
constexpr double contrastLuma = 51;   // of 255: and stands out
constexpr double minStandingOutShare = 0.7;  // the hands drawn before these stood at 0.2 to 0.55

struct HandContrast {
    size_t footprint = 0;
    size_t standingOut = 0;
};

HandContrast handContrast(const Picture& hand, const Picture& under1, const Picture& under2) {
    HandContrast result;
    for (size_t i = 0; i < hand.rgba.size() / 4; ++i) {
        const double contrast =
            std::min(std::abs(hand.luma(i) - under1.luma(i)), std::abs(hand.luma(i) - under2.luma(i)));
        if (contrast >= footprintLuma) ++result.footprint;
        if (contrast >= contrastLuma) ++result.standingOut;
    }
    return result;
}

TEST(WatchPictures, SecondsHandStandsOutAtEveryQuarter) {
    testsupport::TempDir dir;
    for (const char* model : {"0", "1"}) {
        std::map<int, Picture> atSecond;
        for (int second = 0; second < 60; second += 5) {
            char time[24];
            std::snprintf(time, sizeof time, "10:10:%02d", second);
            const std::string path = dir.path() + "/" + model + "_" + std::to_string(second) + ".png";
            ASSERT_EQ(takePicture({"--model", model, "--time", time, "--motion", "0", "--speed", "0", "--gears", "0",
                                   "--size", "640x360"},
                                  path),
                      0);
            atSecond[second] = readPng(path);
            ASSERT_FALSE(atSecond[second].empty());
        }
        for (int second : {0, 15, 30, 45}) {
            const HandContrast c =
                handContrast(atSecond[second], atSecond[(second + 20) % 60], atSecond[(second + 40) % 60]);
            std::printf("model %s, seconds hand at %2d s: %zu of %zu pixels stand out\n", model, second,
                        c.standingOut, c.footprint);
            EXPECT_GT(c.footprint, 0u);
            EXPECT_GE(double(c.standingOut), minStandingOutShare * double(c.footprint))
                << "model " << model << ", seconds hand at " << second;
        }
    }
}

}  // namespace
