#include "settings/dialog_resources.h"

// The dialog templates are resources of the program (settings.rc), named by their ids.
const std::string& settingsDialogDescription() {
    static const std::string description = "#102";
    return description;
}

const std::string& aboutDialogDescription() {
    static const std::string description = "#130";
    return description;
}
