#pragma once

#include "platform/message_queue.h"

#include <cstdint>
#include <optional>

namespace platform {

// Starts (or restarts) timer `id` of `window`: every `periodMs` a Timer message with wParam `id`
// waits in the queue. A timer of no window (null) still ticks, but its messages reach no
// procedure. False for a period of 0.
bool setTimer(WindowHandle window, uintptr_t id, unsigned periodMs);

// Stops every timer of the window (it is being destroyed).
void killWindowTimers(WindowHandle window);

// The message of the first timer due at `nowMs` on the monotonic clock, if any. A timer that
// is late, by however many periods, gives one message, and its next one is due at the next
// multiple of its period from its start.
std::optional<Message> takeDueTimer(int64_t nowMs);

// When the first timer is next due, on the monotonic clock in milliseconds; none without timers.
std::optional<int64_t> nextTimerDueMs();

}  // namespace platform
