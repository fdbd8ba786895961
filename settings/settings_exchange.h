#pragma once

#include "common/settings.h"

// The speed slider's range.
constexpr int speedMinimum = 0;
constexpr int speedMaximum = 10;

// What the settings dialog's controls hold: list selections (-1 when a list has none), check
// states (0 or 1) and the slider's position. The initial values are those of a freshly made dialog.
struct SettingsDialogState {
    int resolutionIndex = 0;
    int motionIndex = 3;
    int watchModelIndex = 0;
    int audioCheck = 1;
    int gearsCheck = 1;
    int reflectionCheck = 1;
    int speedPosition = speedMinimum;
};

// What the controls show for `record`: an index outside its list selects nothing, the slider keeps
// the speed within its range, any non-zero flag is a check.
SettingsDialogState stateFromSettings(const Settings& record);

// "Apply": replaces `record` by a fresh record made from the controls' values, with the two texts
// carried over unchanged (`drawMode`, which this program never uses, stays as it was).
void applyDialogState(const SettingsDialogState& state, Settings& record);
