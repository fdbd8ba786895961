/*
 * Checks displayModeFor, which maps the stored resolution code to a width, height and colour
 * depth. Codes 1 to 5 give five sizes at 16 bits and codes 6 to 10 the same sizes at 32 bits. Any
 * other code except 0 falls back to 1024×768 at 32 bits, and code 0 uses the desktop size.
 */
#include "saver/runtime/display_modes.h"

#include "tests/support/x_server.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayModes, EveryResolutionCodeHasItsMode) {
    struct Case {
        int32_t resolution;
        DisplayMode mode;
    };
    // 11, -1 and both 32-bit extremes all take the fallback mode.
    const Case cases[] = {
        {1, {640, 480, 16}},   {2, {800, 600, 16}},    {3, {1024, 768, 16}},   {4, {1152, 864, 16}},
        {5, {1280, 1024, 16}}, {6, {640, 480, 32}},    {7, {800, 600, 32}},    {8, {1024, 768, 32}},
        {9, {1152, 864, 32}},  {10, {1280, 1024, 32}}, {11, {1024, 768, 32}},  {-1, {1024, 768, 32}},
        {INT32_MIN, {1024, 768, 32}}, {INT32_MAX, {1024, 768, 32}},
    };
    for (const Case& c : cases) {
        DisplayMode mode = displayModeFor(c.resolution);
        EXPECT_EQ(mode.width, c.mode.width) << c.resolution;
        EXPECT_EQ(mode.height, c.mode.height) << c.resolution;
        EXPECT_EQ(mode.colourBits, c.mode.colourBits) << c.resolution;
    }
}

TEST(DisplayModes, CodeZeroIsTheDesktopSizeAtThirtyTwoBits) {
    // Code 0 reads the running display, so the expected size is the test X server's screen.
    testsupport::requireXServer();  // 1280 × 1024
    DisplayMode mode = displayModeFor(0);
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.colourBits, 32);
}

}  // namespace
