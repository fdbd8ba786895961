#pragma once

#include "saver/runtime/runtime_state.h"

// Start-up step 11: loops the "SOUND" 131 resource of `state.resourceModule` without blocking,
// only when `isAudioEnabled` is non-zero and the module is open. When it cannot play, shows
// "Sound error" and the run goes on silently.
void startTickSound(const RuntimeState& state);

// Shutdown step 1: stops every sound of the program.
void stopAllSounds();
