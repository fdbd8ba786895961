#pragma once

#include "common/settings.h"
#include "saver/model/model.h"
#include "saver/scene/outline_font.h"
#include "saver/scene/scene_view.h"
#include "saver/scene/watch_motion.h"
#include "saver/scene/watch_renderers.h"

#include <vector>

// What one frame is drawn from, and the two things of the run that it advances.
struct FrameInput {
    const Settings& settings;  // WatchType, gear animation, reflection, primitive
    const Model* model;        // null: lights and motion only, no watch
    OutlineFont* dateFont;     // null: no date
    const char* dateText;
    HandAngles hands;
    WatchMotion& motion;  // advanced by the frame
    float& frameAngle;    // counted by the frame
    // Two or more: the frame shows a watch in each, all at the same moment. Otherwise the one
    // watch goes into the viewport and projection already set.
    const std::vector<Viewport>& views;
};

// Draws one frame of the watch into the back buffer: camera, lights, motion, the watch of the
// run's model, then counts the frame; everything that moves from frame to frame moves once,
// however many views show it. Always true: nothing in a frame ends the run.
bool drawFrame(const FrameInput& frame);
