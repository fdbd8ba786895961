#include "platform/cursor.h"

#include <windows.h>

namespace platform {

// The system keeps a display count: one hide is undone by one show.
void showCursor(bool show) { ShowCursor(show ? TRUE : FALSE); }

}  // namespace platform
