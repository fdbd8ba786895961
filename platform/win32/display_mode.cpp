#include "platform/display_mode.h"

#include <windows.h>

namespace platform {
namespace {
bool changed = false;
}

// A temporary change for full screen (CDS_FULLSCREEN): not stored, undone by the system should
// the program end without restoring it.
bool changeDisplayMode(int width, int height, int bits) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = DWORD(width);
    mode.dmPelsHeight = DWORD(height);
    mode.dmBitsPerPel = DWORD(bits);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
    changed = true;
    return true;
}

void restoreDisplayMode() {
    if (!changed) return;
    ChangeDisplaySettingsA(nullptr, 0);  // back to the mode stored for the desktop
    changed = false;
}

}  // namespace platform
