#pragma once

namespace platform {

// Shows or hides the mouse pointer over the program's windows, those open now and those still
// to come.
void showCursor(bool show);

}  // namespace platform
