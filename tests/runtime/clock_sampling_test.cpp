/*
 * Checks that setHandsFromLocalTime turns a broken-down local time into the four hand angles and
 * the day-of-month text of a RuntimeState. The expected values follow from the seconds hand moving
 * 6 degrees a second and the minute hand 6 degrees a minute plus 0.1 a second. The hour hands
 * depend on WatchType: type 0 gives hourAngle 15 degrees an hour and subHourAngle 30, while type 1
 * gives both 30 an hour.
 */
#include "saver/runtime/clock_sampling.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Only the day and clock fields are set and every other tm field stays zero, so the code under
// test must need nothing else.
std::tm localTime(int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(ClockSampling, TheLocalTimeSetsTheHandsAndTheDate) {
    struct Case {
        const char* label;
        int32_t watchType;
        std::tm time;
        float second, minute, hour, subHour;
        const char* date;
    };
    // Leap second worked through: 60 s gives 360, the minute hand 30·6+6=186, and the 24-hour hand
    // 6·15+30.5·0.25=97.75.
    const Case cases[] = {
        // The seconds move the minute hand 0.1 degree each and the hour hands their share.
        {"23:59:30, 24-hour watch", 0, localTime(7, 23, 59, 30), 180, 357, 359.875f, 719.75f, "7"},
        {"23:59:30, 12-hour watch", 1, localTime(31, 23, 59, 30), 180, 357, 719.75f, 719.75f, "31"},
        {"midnight", 0, localTime(1, 0, 0, 0), 0, 0, 0, 0, "1"},
        {"noon with seconds", 1, localTime(15, 12, 0, 59), 354, 5.9f, 360 + 59.0f / 120, 360 + 59.0f / 120, "15"},
        {"leap second", 0, localTime(30, 6, 30, 60), 360, 186, 97.75f, 195.5f, "30"},
    };
    for (const Case& c : cases) {
        RuntimeState state;
        state.settingsRecord.WatchType = c.watchType;
        // The date buffer is pre-filled so the check below proves the day text really overwrote it
        // and ended with a NUL.
        std::memcpy(state.dateText, "XXX", 4);
        setHandsFromLocalTime(c.time, state);
        EXPECT_FLOAT_EQ(state.secondAngle, c.second) << c.label;
        EXPECT_FLOAT_EQ(state.minuteAngle, c.minute) << c.label;
        EXPECT_FLOAT_EQ(state.hourAngle, c.hour) << c.label;
        EXPECT_FLOAT_EQ(state.subHourAngle, c.subHour) << c.label;
        EXPECT_EQ(std::memcmp(state.dateText, c.date, std::strlen(c.date) + 1), 0) << c.label << ": " << state.dateText;
        // Byte 3 must still be NUL after both one- and two-digit days.
        EXPECT_EQ(state.dateText[3], '\0') << c.label;
    }
}

}  // namespace
