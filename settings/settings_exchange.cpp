/*
 * Converts between the stored record and the settings dialog's control values, in both directions.
 */
#include "settings/settings_exchange.h"

#include "settings/dialog_lists.h"

#include <algorithm>
#include <cstring>

namespace {

// With 11 resolution items, 10 selects the last and 11 selects nothing (-1).
int listSelectionFor(int index, int itemCount) { return index >= 0 && index < itemCount ? index : -1; }

int checkFor(int32_t flag) { return flag != 0 ? 1 : 0; }

}  // namespace

SettingsDialogState stateFromSettings(const Settings& record) {
    SettingsDialogState state;
    state.resolutionIndex = listSelectionFor(record.resolution, resolutionItemCount);
    state.motionIndex = listSelectionFor(record.RotationType, motionItemCount);
    state.watchModelIndex = listSelectionFor(record.WatchType, watchModelItemCount);
    // A stored speed of 15 shows as 10, and -3 as 0.
    state.speedPosition = std::clamp<int>(record.Speed, speedMinimum, speedMaximum);
    state.reflectionCheck = checkFor(record.isReflected);
    state.gearsCheck = checkFor(record.isAnimated);
    state.audioCheck = checkFor(record.isAudioEnabled);
    return state;
}

void applyDialogState(const SettingsDialogState& state, Settings& record) {
    // Every field not set below takes the Settings default, so nothing else from the old record
    // survives.
    Settings fresh;
    // Whole buffers are copied, bytes after a text's terminator included.
    std::memcpy(fresh.pathToData, record.pathToData, sizeof fresh.pathToData);
    std::memcpy(fresh.ReflectionTexture, record.ReflectionTexture, sizeof fresh.ReflectionTexture);
    fresh.resolution = state.resolutionIndex;
    fresh.isReflected = state.reflectionCheck;
    fresh.isAnimated = state.gearsCheck;
    fresh.WatchType = state.watchModelIndex;
    fresh.isAudioEnabled = state.audioCheck;
    fresh.RotationType = state.motionIndex;
    // Speed and the indexes are stored as the controls gave them, without range checks.
    fresh.Speed = state.speedPosition;
    fresh.drawMode = record.drawMode;
    record = fresh;
}
