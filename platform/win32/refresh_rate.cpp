#include "platform/refresh_rate.h"

#include <windows.h>

namespace platform {

// The primary display's current mode; 0 and 1 stand for the hardware's default rate, not known.
double refreshRateHz(WindowHandle) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) || mode.dmDisplayFrequency <= 1) return 0;
    return double(mode.dmDisplayFrequency);
}

}  // namespace platform
