#pragma once

struct RuntimeState;

// One frame of the run: the scene drawn from the run's model, settings, date and hands, with
// its motion and frame count advanced. Always true, as every frame.
bool drawRunFrame(RuntimeState& state);
