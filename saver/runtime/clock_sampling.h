#pragma once

#include "saver/runtime/runtime_state.h"

#include <ctime>

// Sets the four hand angles and `dateText` from a broken-down local time, for the run's
// `WatchType`. The minute and hour hands stand where the seconds put them between marks.
void setHandsFromLocalTime(const std::tm& localTime, RuntimeState& state);
