#pragma once

#include "common/settings.h"
#include "settings/settings_exchange.h"

// The settings dialog: shows `record`, and on "Apply" replaces it with the dialog's values and
// writes it to the store; "Cancel", Esc and the close box end it without writing.
class CSettingsDlg {
public:
    explicit CSettingsDlg(Settings& record) : record_(record) {}

    // Runs the dialog modally; 1 after "Apply", 0 otherwise.
    int doModal();

private:
    Settings& record_;
    SettingsDialogState state_;
};
