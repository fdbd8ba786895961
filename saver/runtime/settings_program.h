#pragma once

#include "common/settings.h"

// The configuration run: starts "settings.exe -c" from the data folder in `pathToData` and does
// not wait for it. The command line must fit its 256-byte buffer: with a longer `pathToData`
// nothing is started. False when nothing was started.
bool startSettingsProgram(const Settings& settings);
