#include "settings/about_dialog.h"

#include "settings/dialog_resources.h"

namespace {
constexpr int iconPicture = 131;
}

void CAboutDlg::doModal(const platform::Dialog& owner) {
    platform::Dialog dialog(aboutDialogDescription(), "aboutDialog");
    // The first icon is the biggest, as programIcon lists its sizes.
    dialog.setPicture(iconPicture, programIcon().front());
    dialog.runModal(&owner);
}
