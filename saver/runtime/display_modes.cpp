/*
 * Maps the resolution setting to a display mode. 0 takes the desktop's current size at 32 bits, 1
 * to 10 pick a row of the table, and any other value gets 1024 × 768 at 32 bits.
 */
#include "saver/runtime/display_modes.h"

#include "platform/screen.h"

namespace {

constexpr int desktopColourBits = 32;
// Rows 1 to 10, in the order of the settings dialog's "Resolution" list.
constexpr DisplayMode listedModes[] = {
    {640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {1152, 864, 16}, {1280, 1024, 16},
    {640, 480, 32}, {800, 600, 32}, {1024, 768, 32}, {1152, 864, 32}, {1280, 1024, 32},
};
constexpr int listedModeCount = sizeof listedModes / sizeof listedModes[0];
constexpr DisplayMode unlistedMode = {1024, 768, 32};

}  // namespace

DisplayMode displayModeFor(int32_t resolution) {
    if (resolution == 0) {
        platform::ScreenSize desktop = platform::desktopSize();
        return {desktop.width, desktop.height, desktopColourBits};
    }
    // The rows are one-based, so 6 gives listedModes[5], which is 640 × 480 at 32 bits.
    if (resolution >= 1 && resolution <= listedModeCount) return listedModes[resolution - 1];
    return unlistedMode;
}
