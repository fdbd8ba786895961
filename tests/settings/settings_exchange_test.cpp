/*
 * Checks the two-way exchange between the stored Settings and the dialog's control values.
 * stateFromSettings shows a list index only when it lies within its list and -1 otherwise, clamps
 * the speed to 0..10 and reduces each flag to 0 or 1. applyDialogState stores the controls back
 * into their own fields and leaves every other field untouched.
 */
#include "settings/settings_exchange.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(SettingsExchange, AListShowsItsIndexOnlyWithinItsItemsAndApplyStoresMinusOneOtherwise) {
    struct Case {
        const char* name;
        int32_t resolution, rotationType, watchType;
        int shownResolution, shownMotion, shownWatch;
    };
    // The lists hold 11 resolutions, 5 motions and 2 watch models, so 10, 4 and 1 are the last
    // valid indexes.
    const Case cases[] = {
        {"first items", 0, 0, 0, 0, 0, 0},
        {"last items", 10, 4, 1, 10, 4, 1},
        {"one past the end", 11, 5, 2, -1, -1, -1},
        {"minus one", -1, -1, -1, -1, -1, -1},
        {"extremes", INT_MAX, INT_MIN, INT_MAX, -1, -1, -1},
    };
    for (const Case& c : cases) {
        Settings record;
        record.resolution = c.resolution;
        record.RotationType = c.rotationType;
        record.WatchType = c.watchType;
        SettingsDialogState state = stateFromSettings(record);
        EXPECT_EQ(state.resolutionIndex, c.shownResolution) << c.name;
        EXPECT_EQ(state.motionIndex, c.shownMotion) << c.name;
        EXPECT_EQ(state.watchModelIndex, c.shownWatch) << c.name;

        // The round trip replaces an out-of-range stored value with -1.
        applyDialogState(state, record);
        EXPECT_EQ(record.resolution, c.shownResolution) << c.name;
        EXPECT_EQ(record.RotationType, c.shownMotion) << c.name;
        EXPECT_EQ(record.WatchType, c.shownWatch) << c.name;
    }
}

TEST(SettingsExchange, TheSliderKeepsTheSpeedWithinZeroToTenAndApplyStoresThatPosition) {
    const struct {
        int32_t stored;
        int shown;
    } cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {7, 7}, {10, 10}, {11, 10}, {INT_MAX, 10}};
    for (const auto& c : cases) {
        Settings record;
        record.Speed = c.stored;
        SettingsDialogState state = stateFromSettings(record);
        EXPECT_EQ(state.speedPosition, c.shown) << c.stored;
        applyDialogState(state, record);
        EXPECT_EQ(record.Speed, c.shown) << c.stored;
    }
}

TEST(SettingsExchange, AnyNonZeroFlagShowsCheckedAndIsStoredAsOne) {
    for (int32_t flag : {0, 1, 2, -1, INT_MIN, INT_MAX}) {
        Settings record;
        record.isReflected = flag;
        record.isAnimated = flag;
        record.isAudioEnabled = flag;
        SettingsDialogState state = stateFromSettings(record);
        // Negative values count as set, just like positive ones.
        int expected = flag != 0 ? 1 : 0;
        EXPECT_EQ(state.reflectionCheck, expected) << flag;
        EXPECT_EQ(state.gearsCheck, expected) << flag;
        EXPECT_EQ(state.audioCheck, expected) << flag;

        applyDialogState(state, record);
        EXPECT_EQ(record.isReflected, expected) << flag;
        EXPECT_EQ(record.isAnimated, expected) << flag;
        EXPECT_EQ(record.isAudioEnabled, expected) << flag;
    }
}

TEST(SettingsExchange, ApplyPutsEachControlIntoItsOwnFieldAndCarriesTheTextsOverExactly) {
    Settings record;
    std::memset(record.pathToData, 'p', Settings::textSize - 1);  // 255 characters and the NUL
    std::strcpy(record.ReflectionTexture, "/home/user/reflection.bmp");
    record.drawMode = 1;
    // A copy of the record before apply, to compare the texts with byte for byte.
    Settings before = record;

    SettingsDialogState state;
    state.resolutionIndex = 7;
    state.motionIndex = 1;
    state.watchModelIndex = 1;
    state.audioCheck = 0;
    state.gearsCheck = 0;
    state.reflectionCheck = 1;
    state.speedPosition = 9;
    applyDialogState(state, record);

    // memcmp over the whole buffer also covers the bytes after the NUL, so apply must leave the
    // text fields entirely alone.
    EXPECT_EQ(std::memcmp(record.pathToData, before.pathToData, Settings::textSize), 0);
    EXPECT_EQ(std::memcmp(record.ReflectionTexture, before.ReflectionTexture, Settings::textSize), 0);
    EXPECT_EQ(record.resolution, 7);
    EXPECT_EQ(record.RotationType, 1);
    EXPECT_EQ(record.WatchType, 1);
    EXPECT_EQ(record.isAudioEnabled, 0);
    EXPECT_EQ(record.isAnimated, 0);
    EXPECT_EQ(record.isReflected, 1);
    EXPECT_EQ(record.Speed, 9);
    // drawMode has no control in the dialog, so apply leaves it at 1.
    EXPECT_EQ(record.drawMode, 1);
}

}  // namespace
