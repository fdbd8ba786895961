#pragma once

#include "platform/dialog.h"

#include <string>
#include <vector>

// The settings program's resources, built into the program: the two dialog descriptions and the
// program icon in its sizes (big first).
const std::string& settingsDialogDescription();
const std::string& aboutDialogDescription();
const std::vector<platform::PngImage>& programIcon();
