#include "platform/screen_saver.h"

#include <windows.h>

namespace platform {

// The window procedure swallows the system's screen-saver and monitor-power commands; this keeps
// the display on as well while the run is shown.
void suspendScreenSaver(bool suspend) {
    SetThreadExecutionState(suspend ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

}  // namespace platform
