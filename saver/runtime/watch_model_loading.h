#pragma once

#include "saver/runtime/runtime_state.h"

// Start-up steps 4 to 6: creates `state.model`, opens `state.moduleFileName` as `state.resourceModule`
// (null when not found: the running image stands in) and loads the "WATCHMODELS" resource that
// `WatchType` selects, in place. On a missing or refused model shows "Couldn't load the watch
// model" and returns false.
bool loadWatchModel(RuntimeState& state);

// Shutdown step 2: frees `state.resourceModule`.
void freeResourceModule(RuntimeState& state);
