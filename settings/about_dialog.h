#pragma once

#include "platform/dialog.h"

// The About box: program icon, name, version and ownership notice. "OK", Esc and the close box end it.
class CAboutDlg {
public:
    // Runs the box modally above `owner`.
    void doModal(const platform::Dialog& owner);
};
