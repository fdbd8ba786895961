#pragma once

#include "saver/runtime/main_loop.h"
#include "saver/runtime/runtime_state.h"
#include "saver/runtime/run_frame.h"

#include <functional>

// What an entry point makes of its command line once the settings are read: it sets `runMode`
// and `previewParent`, and may change the settings for this run only.
using RunDecision = std::function<void(RuntimeState& state)>;

// The screensaver's run, the same for every entry point: settings read, the entry point's
// decision, then either the settings program (Configure) or the watch until the run ends.
// `frame` draws each frame. Returns the exit code.
int runSaver(const RunDecision& decide, FrameFunction frame = drawRunFrame);
