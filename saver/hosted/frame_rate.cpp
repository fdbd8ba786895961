/*
 * Times the drawing: each frame drawn is stamped with the monotonic clock, and a rate is written
 * to standard error once per five-second span.
 */
#include "saver/hosted/frame_rate.h"

#include "platform/clock.h"
#include "saver/runtime/run_frame.h"

#include <cstdio>

std::optional<double> FrameRateCounter::frameDrawn(int64_t nowMs) {
    // The first frame only opens a span; frames after it are counted, so 250 frames ending at 5000
    // ms give 250 × 1000 / 5000 = 50.0.
    if (!spanStartMs_) {
        spanStartMs_ = nowMs;
        return std::nullopt;
    }
    ++frames_;
    const int64_t spanMs = nowMs - *spanStartMs_;
    if (spanMs < reportPeriodMs) return std::nullopt;
    const double rate = double(frames_) * 1000.0 / double(spanMs);
    spanStartMs_ = nowMs;
    frames_ = 0;
    return rate;
}

bool drawFrameShowingRate(RuntimeState& state) {
    static FrameRateCounter counter;
    const bool goOn = drawRunFrame(state);
    if (std::optional<double> rate = counter.frameDrawn(platform::monotonicMilliseconds())) {
        std::fprintf(stderr, "quillomb: %.1f frames per second\n", *rate);
    }
    return goOn;
}
