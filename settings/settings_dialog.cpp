/*
 * Runs the settings dialog: fills its lists, shows the record's values, warns about stored texts
 * too long for the record, then waits for a command. Apply reads the controls into state_,
 * replaces the record and writes it, ending the dialog with 1 only when the write succeeds; Cancel
 * ends it with 0; the About button opens the About box above it.
 */
#include "settings/settings_dialog.h"

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "settings/about_dialog.h"
#include "settings/dialog_lists.h"
#include "settings/dialog_resources.h"

#include <cstddef>
#include <string>

namespace {

// Control and command ids of the settings dialog.
constexpr int aboutButton = 3;
// These ids must match the controls in the dialog description.
constexpr int motionList = 1002;
constexpr int speedSlider = 1003;
constexpr int resolutionList = 1004;
constexpr int watchModelList = 1006;
constexpr int audioCheck = 1011;
constexpr int gearsCheck = 1012;
constexpr int reflectionCheck = 1014;

// The array's length is deduced through the reference, and items go in array order, so a list
// position equals the value the record stores.
template <std::size_t count>
void fillList(platform::Dialog& dialog, int id, const char* const (&items)[count]) {
    for (const char* item : items) dialog.addListItem(id, item);
}

void showState(platform::Dialog& dialog, const SettingsDialogState& state) {
    dialog.setListSelection(resolutionList, state.resolutionIndex);
    dialog.setListSelection(motionList, state.motionIndex);
    dialog.setListSelection(watchModelList, state.watchModelIndex);
    dialog.setSliderPosition(speedSlider, state.speedPosition);
    dialog.setCheck(reflectionCheck, state.reflectionCheck != 0);
    dialog.setCheck(gearsCheck, state.gearsCheck != 0);
    dialog.setCheck(audioCheck, state.audioCheck != 0);
}

// List selections are stored as the dialog returns them.
SettingsDialogState readState(const platform::Dialog& dialog) {
    SettingsDialogState state;
    state.reflectionCheck = dialog.isChecked(reflectionCheck) ? 1 : 0;
    state.audioCheck = dialog.isChecked(audioCheck) ? 1 : 0;
    state.gearsCheck = dialog.isChecked(gearsCheck) ? 1 : 0;
    state.resolutionIndex = dialog.listSelection(resolutionList);
    state.motionIndex = dialog.listSelection(motionList);
    state.watchModelIndex = dialog.listSelection(watchModelList);
    state.speedPosition = dialog.sliderPosition(speedSlider);
    return state;
}

// The record holds only the start of such a text; the write keeps the stored one as it is.
void reportTextsTooLongForRecord() {
    // One warning box per name, shown before the dialog runs.
    for (const std::string& name : textsTooLongForRecord()) {
        platform::showMessageBox("The stored " + name + " is longer than 255 characters. It is kept as it is stored.",
                                 "Warning", platform::MessageIcon::Warning);
    }
}

}  // namespace

int CSettingsDlg::doModal() {
    platform::Dialog dialog(settingsDialogDescription(), "settingsDialog");
    fillList(dialog, motionList, motionItems);
    fillList(dialog, resolutionList, resolutionItems);
    fillList(dialog, watchModelList, watchModelItems);

    dialog.setIcons(programIcon());
    dialog.setSliderRange(speedSlider, speedMinimum, speedMaximum);
    // record_ is the caller's record, so Apply changes it even when the write then fails.
    state_ = stateFromSettings(record_);
    showState(dialog, state_);
    reportTextsTooLongForRecord();

    // The handlers capture the local dialog by reference, which holds because runModal returns
    // before it is destroyed.
    dialog.onCommand(platform::commandOk, [&] {
        state_ = readState(dialog);
        applyDialogState(state_, record_);
        // After a failed write the message has been shown; the dialog stays, with the choices.
        if (writeToRegistry(record_)) dialog.end(1);
    });
    dialog.onCommand(platform::commandCancel, [&] { dialog.end(0); });
    dialog.onCommand(aboutButton, [&] { CAboutDlg().doModal(dialog); });
    return dialog.runModal();
}
