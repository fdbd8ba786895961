#include "common/settings.h"
#include "settings/command_line.h"

namespace {
Settings programSettings;
}

int main(int argc, char** argv) {
    // Without readable settings the program ends, whatever the argument asked for.
    if (!readFromRegistry(programSettings)) return 0;
    if (!opensSettingsDialog(argc > 1 ? argv[1] : nullptr)) return 0;
    return 0;
}
