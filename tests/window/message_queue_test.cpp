// Timers and key codes of the window layer; no X server involved.
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/timer.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, ALateTimerGivesOneMessageAndKeepsItsBeat) {
    const int64_t before = platform::monotonicMilliseconds();
    ASSERT_TRUE(platform::setTimer(nullptr, 7, 100));
    const int64_t after = platform::monotonicMilliseconds();
    EXPECT_FALSE(platform::takeDueTimer(before + 99));

    const auto late = platform::takeDueTimer(after + 1050);  // ten periods late
    ASSERT_TRUE(late);
    EXPECT_EQ(late->kind, platform::MessageKind::Timer);
    EXPECT_EQ(late->wParam, 7u);
    EXPECT_EQ(late->window, nullptr);
    EXPECT_FALSE(platform::takeDueTimer(after + 1050));
    EXPECT_TRUE(platform::takeDueTimer(before + 1200));

    platform::killWindowTimers(nullptr);
    EXPECT_FALSE(platform::takeDueTimer(after + 100000));
    EXPECT_FALSE(platform::setTimer(nullptr, 8, 0));
}

TEST(VirtualKeys, KeysymsGetTheirWindowsCodes) {
    struct Case {
        unsigned long keysym;
        uint8_t code;
    } const cases[] = {
        {0x0061, 'A'},  {0x005A, 'Z'},  {0x0035, '5'},          {0x0020, platform::vk::space},
        {0xFF1B, 0x1B}, {0xFFBE, 0x70}, {0xFFBF, 0x71},         {0xFFC0, 0x72},
        {0xFFC9, 0x7B}, {0xFFB7, 0x67}, {0xFFE9, 0x12},         {0xFF0D, 0x0D},
        {0xFF51, 0x25}, {0x002C, 0xBC}, {0x1008FF11, platform::vk::unassigned},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::virtualKeyFromKeysym(c.keysym), c.code) << std::hex << c.keysym;
}

}  // namespace
