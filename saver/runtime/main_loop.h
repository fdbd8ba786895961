#pragma once

struct RuntimeState;

// Draws one frame; false ends the run.
using FrameFunction = bool (*)(RuntimeState& state);

// Empties the message queue into the window procedure, and whenever it is empty draws a
// frame (while the window is not minimised) and swaps, never waiting. Ends on the quit
// request, on Escape held, or when drawFrame returns false; returns the exit code.
int runMainLoop(RuntimeState& state, FrameFunction drawFrame);
