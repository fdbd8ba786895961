#pragma once

struct RuntimeState;

// Draws one frame of the watch into the back buffer: camera, lights, motion, the watch of the
// run's model, then counts the frame. Always true: nothing in a frame ends the run.
bool drawFrame(RuntimeState& state);
