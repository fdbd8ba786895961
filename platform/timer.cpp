/*
 * Keeps a flat list of repeating timers, each keyed by window and id, with its period and next due
 * time on the monotonic millisecond clock. setTimer adds an entry or replaces one with the same
 * key. The message loop asks nextTimerDueMs how long it may wait and takeDueTimer for one message
 * at a time. killWindowTimers drops a window's entries when the window goes.
 */
#include "platform/timer.h"

#include "platform/clock.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct Timer {
    WindowHandle window;
    uintptr_t id;
    int64_t periodMs;
    int64_t dueMs;
};

std::vector<Timer> timers;

auto findTimer(WindowHandle window, uintptr_t id) {
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& timer) { return timer.window == window && timer.id == id; });
}

}  // namespace

bool setTimer(WindowHandle window, uintptr_t id, unsigned periodMs) {
    if (periodMs == 0) return false;
    // The first tick comes one full period after the call: set at 1000 with a period of 250, it is
    // due at 1250.
    const Timer timer{window, id, periodMs, monotonicMilliseconds() + periodMs};
    const auto existing = findTimer(window, id);
    if (existing != timers.end()) {
        *existing = timer;
    } else {
        timers.push_back(timer);
    }
    return true;
}

void killWindowTimers(WindowHandle window) {
    timers.erase(std::remove_if(timers.begin(), timers.end(), [window](const Timer& timer) { return timer.window == window; }),
                 timers.end());
}

std::optional<Message> takeDueTimer(int64_t nowMs) {
    for (Timer& timer : timers) {
        // Timers are checked in the order they were added, so an early timer that is due is served
        // before later ones.
        if (timer.dueMs <= nowMs) {
            // Example: period 100, due 1000, now 1350. That is 3 whole periods late, so the next
            // tick is due at 1000 + 4×100 = 1400, just after now.
            const int64_t periodsLate = (nowMs - timer.dueMs) / timer.periodMs;
            timer.dueMs += (periodsLate + 1) * timer.periodMs;
            return Message{timer.window, MessageKind::Timer, timer.id, 0};
        }
    }
    return std::nullopt;
}

std::optional<int64_t> nextTimerDueMs() {
    if (timers.empty()) return std::nullopt;
    return std::min_element(timers.begin(), timers.end(),
                            [](const Timer& a, const Timer& b) { return a.dueMs < b.dueMs; })->dueMs;
}

}  // namespace platform
