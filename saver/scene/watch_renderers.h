#pragma once

#include "common/settings.h"
#include "saver/model/model.h"
#include "saver/scene/outline_font.h"
#include "saver/scene/watch_works.h"

// The hands' angles in degrees, as the hand timer keeps them.
struct HandAngles {
    float second = 0;
    float minute = 0;
    float hour = 0;
    float subHour = 0;  // model 0's 12-hour sub-dial
};

// What a renderer draws from: the model's groups turned by the hands, the frame counter and
// the balance, and the date in `dateFont` when there is one.
struct WatchInput {
    const Model& model;
    const Settings& settings;
    OutlineFont* dateFont;
    const char* dateText;
    HandAngles hands;
    float frameAngle;
};

// Draw the date and every group of model 0 ("Varnholt") or model 1 ("Quessant"), with the
// camera and the motion already on the modelview matrix. The matrix is left as it was found;
// model 0 advances its balance by one frame's step.
void drawWatch0(const WatchInput& watch, BalanceState& balance);
void drawWatch1(const WatchInput& watch, BalanceState& balance);
