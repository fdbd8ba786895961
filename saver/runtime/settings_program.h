#pragma once

#include "common/settings.h"

// The configuration run: starts the file `pathToData` + "settings.exe" with the one argument
// "-c", and does not wait for it. As a command line it must fit 256 bytes: with a longer
// `pathToData` nothing is started. False when nothing was started.
bool startSettingsProgram(const Settings& settings);
