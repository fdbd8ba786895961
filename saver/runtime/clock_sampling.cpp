#include "saver/runtime/clock_sampling.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float degreesPerSecond = 6.0f;
constexpr float secondsPerMinute = 60.0f;
constexpr float degreesPerMinute = 6.0f;
constexpr float degreesPerHourOn24HourDial = 15.0f;
constexpr float degreesPerMinuteOn24HourDial = 0.25f;
constexpr float degreesPerHourOn12HourDial = 30.0f;
constexpr float degreesPerMinuteOn12HourDial = 0.5f;
constexpr int32_t watchWith24HourHand = 0;

}  // namespace

void setHandsFromLocalTime(const std::tm& localTime, RuntimeState& state) {
    float seconds = static_cast<float>(localTime.tm_sec);
    // The seconds count toward the minute and hour hands too: a minute hand set on the whole
    // minute would run up to a minute late for the whole run, and disagree with the seconds hand.
    float minutes = static_cast<float>(localTime.tm_min) + seconds / secondsPerMinute;
    float hours = static_cast<float>(localTime.tm_hour);
    float twelveHourAngle = degreesPerHourOn12HourDial * hours + degreesPerMinuteOn12HourDial * minutes;

    state.secondAngle = degreesPerSecond * seconds;
    state.minuteAngle = degreesPerMinute * minutes;
    state.hourAngle = state.settingsRecord.WatchType == watchWith24HourHand
                          ? degreesPerHourOn24HourDial * hours + degreesPerMinuteOn24HourDial * minutes
                          : twelveHourAngle;
    state.subHourAngle = twelveHourAngle;
    std::memset(state.dateText, 0, sizeof state.dateText);
    std::snprintf(state.dateText, sizeof state.dateText, "%d", localTime.tm_mday);
}
