#pragma once

#include "saver/runtime/runtime_state.h"

#include <cstdint>

// The run mode that the command-line text (without the program name) asks for. Only the first
// "/" or "-" counts; a "p" after it gives the preview parent, the first decimal number after it
// (0 when there is none).
RunMode parseCommandLine(const char* commandLine, uint32_t& previewParent);
