/*
 * Paces frames on a grid whose period is the larger of the display period and the host's minimum
 * interval. A single pacer lives for the run.
 */
#include "saver/runtime/frame_pacing.h"

#include <algorithm>

namespace {

constexpr double nanosecondsPerSecond = 1e9;
constexpr int64_t nanosecondsPerMicrosecond = 1000;
constexpr double fallbackRefreshRateHz = 60;

}  // namespace

void FramePacer::setDisplayPacing(bool swapControlled, double refreshRateHz) {
    const double rateHz = refreshRateHz > 0 ? refreshRateHz : fallbackRefreshRateHz;
    // At 60 Hz this is 1e9 / 60, truncated to 16666666 ns. With swap control it is 0, and only the
    // minimum interval can pace.
    displayPeriodNs_ = swapControlled ? 0 : int64_t(nanosecondsPerSecond / rateHz);
}

void FramePacer::setMinimumIntervalNs(int64_t intervalNs) { minimumIntervalNs_ = std::max<int64_t>(0, intervalNs); }

int64_t FramePacer::periodNs() const { return std::max(displayPeriodNs_, minimumIntervalNs_); }

void FramePacer::frameStarted(int64_t nowNs) {
    const int64_t period = periodNs();
    if (period == 0) {
        nextDueNs_ = 0;
        return;
    }
    // The first paced frame, or one after a long pause, starts a new grid.
    const int64_t slotNs = (nextDueNs_ == 0 || nowNs - nextDueNs_ >= period) ? nowNs : nextDueNs_;
    nextDueNs_ = slotNs + period;
}

FramePacer& framePacer() {
    static FramePacer pacer;
    return pacer;
}

void setMinimumFrameInterval(int64_t microseconds) {
    framePacer().setMinimumIntervalNs(microseconds * nanosecondsPerMicrosecond);
}
