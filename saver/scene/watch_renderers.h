#pragma once

struct RuntimeState;

// Draw the date and every group of model 0 ("Varnholt") or model 1 ("Quessant") from the run's
// state, with the camera and the motion already on the modelview matrix. The matrix is left as
// it was found.
void drawWatch0(RuntimeState& state);
void drawWatch1(RuntimeState& state);
