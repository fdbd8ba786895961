#pragma once

#include "platform/monitors.h"
#include "saver/scene/scene_view.h"

#include <vector>

// The views of a run over the whole desktop, drawn into an area of areaWidth × areaHeight that
// starts at the desktop's top-left corner: one per monitor, in the monitors' order. Each monitor
// is clipped to the area; it is left out when nothing of it is inside, when it repeats one taken
// already (a mirror), or when it holds another monitor whole (a screen split into parts, which
// shows a watch in each part). Empty when no monitor is left.
std::vector<Viewport> monitorViews(const std::vector<platform::DesktopRect>& monitors, int areaWidth,
                                   int areaHeight);
