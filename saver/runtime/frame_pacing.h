#pragma once

#include <cstdint>

// When the main loop may start its next frame. Where the GL paces the swaps itself (swap
// interval 1), frames are not spaced at all; elsewhere they start on a grid of the monitor's
// period, so that a frame is drawn only when the monitor can show it and the per-frame motion
// keeps the speed it has at that rate. A minimum interval set by the host goes on top.
class FramePacer {
public:
    // The period from the display: none when the swaps are paced by the GL, else one refresh
    // of `refreshRateHz`, 60 Hz when the rate is not known (0).
    void setDisplayPacing(bool swapControlled, double refreshRateHz);
    // At least this long from one frame's start to the next's; 0 for none.
    void setMinimumIntervalNs(int64_t intervalNs);

    // The monotonic time (ns) before which the next frame does not start; 0 when unpaced.
    int64_t nextFrameDueNs() const { return nextDueNs_; }
    // A frame starts at `nowNs`: the next is due one period after this one's slot, so a little
    // lateness does not add up. A frame that missed a whole slot starts a new grid at `nowNs`:
    // the frames after it are never bunched to catch up.
    void frameStarted(int64_t nowNs);

    int64_t periodNs() const;

private:
    int64_t displayPeriodNs_ = 0;
    int64_t minimumIntervalNs_ = 0;
    int64_t nextDueNs_ = 0;
};

// The pacer of this run's main loop.
FramePacer& framePacer();

// For hosts with a frame delay option: no frame starts sooner than `microseconds` after the
// previous one (0 takes the limit away; the display's own pacing stays).
void setMinimumFrameInterval(int64_t microseconds);
