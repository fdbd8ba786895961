#pragma once

#include <string>

namespace testsupport {

// Starts a private Xvfb (1280x1024x24, GLX and RandR) on a free display the first time it is
// called in this process, and points DISPLAY at it. Returns the display name, e.g. ":57".
const std::string& requireXServer();

}
