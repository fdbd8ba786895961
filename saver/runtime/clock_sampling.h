#pragma once

#include "saver/runtime/runtime_state.h"

#include <ctime>

// Sets the four hand angles and `dateText` from a broken-down local time, for the run's
// `WatchType`. Seconds do not enter the minute and hour angles.
void setHandsFromLocalTime(const std::tm& localTime, RuntimeState& state);
