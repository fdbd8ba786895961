#pragma once

#include <cstdint>
#include <optional>

// Counts frames and, every few seconds, gives the rate over that span (the hosts' -fps).
class FrameRateCounter {
public:
    static constexpr int64_t reportPeriodMs = 5000;

    // One frame drawn at `nowMs` (a monotonic clock); the rate in frames per second when a
    // report is due.
    std::optional<double> frameDrawn(int64_t nowMs);

private:
    std::optional<int64_t> spanStartMs_;
    int64_t frames_ = 0;
};

struct RuntimeState;

// drawRunFrame, with the rate written to standard error as "quillomb: N.N frames per second".
bool drawFrameShowingRate(RuntimeState& state);
