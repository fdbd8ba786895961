#pragma once

#include "common/settings.h"
#include "settings/settings_exchange.h"

// The settings dialog: shows `record` (naming any stored text too long for it), and on "Apply"
// replaces it with the dialog's values and writes it to the store, ending only when the write
// succeeds; "Cancel", Esc and the close box end it without writing.
class CSettingsDlg {
public:
    explicit CSettingsDlg(Settings& record) : record_(record) {}

    // Runs the dialog modally; 1 after "Apply", 0 otherwise.
    int doModal();

private:
    Settings& record_;
    SettingsDialogState state_;
};
