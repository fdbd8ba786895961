#include "common/settings.h"
#include "platform/dialog.h"
#include "settings/command_line.h"
#include "settings/settings_dialog.h"

#include <cstdio>

namespace {
// The program's one record, default-initialised before start-up.
Settings programSettings;
}

int main(int argc, char** argv) {
    bool haveDisplay = platform::initialiseDialogs();
    // Without readable settings the program ends, whatever the argument asked for.
    if (!readFromRegistry(programSettings)) return 0;
    if (!opensSettingsDialog(argc > 1 ? argv[1] : nullptr)) return 0;
    if (!haveDisplay) {
        std::fprintf(stderr, "settings.exe: cannot open the display\n");
        return 1;
    }
    CSettingsDlg dialog(programSettings);
    dialog.doModal();
    return 0;
}
