#include "settings/command_line.h"

bool opensSettingsDialog(const char* argument) {
    if (!argument) return false;
    // Only one prefix is skipped, so "--c" and "/-c" do not open the dialog.
    if (*argument == '-' || *argument == '/') ++argument;
    return *argument == 'c' || *argument == 'C';
}
