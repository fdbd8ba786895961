#pragma once

struct RuntimeState;

// Draws one frame; false ends the run.
using FrameFunction = bool (*)(RuntimeState& state);

// Empties the message queue into the window procedure, and whenever it is empty and the frame
// pacer (frame_pacing.h) lets it, draws a frame (while the window is not minimised) and swaps.
// Until the next frame is due it waits for messages, handling each at once. Ends on the quit
// request, on Escape held, or when drawFrame returns false; returns the exit code.
int runMainLoop(RuntimeState& state, FrameFunction drawFrame);
