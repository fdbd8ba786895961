/*
 * Tests the hosted build's command-line handling: parseHostOptions turns arguments into a
 * HostParseResult, applyOverrides copies the chosen settings into a Settings record, parseWindowId
 * and hostTarget decide where to draw, and FrameRateCounter decides when a rate is reported.
 * Options are checked in the single- and double-dash spellings, and bad names and values must end
 * as usage errors that carry a message. The helpers parse and overridden cut each case down to its
 * arguments and the one field it should change.
 */
#include "saver/hosted/frame_rate.h"
#include "saver/hosted/host_options.h"

#include <gtest/gtest.h>

namespace {

// Takes the arguments by value so the cases can pass braced lists directly.
HostParseResult parse(std::vector<std::string> arguments) { return parseHostOptions(arguments); }

// What one accepted command line leaves in a default settings record.
Settings overridden(std::vector<std::string> arguments) {
    HostParseResult result = parse(std::move(arguments));
    // Fails the calling test with the parser's message when the line is not accepted.
    EXPECT_EQ(result.outcome, HostParse::Run) << result.error;
    Settings settings;
    applyOverrides(result.options, settings);
    return settings;
}

TEST(HostOptions, EachSettingOptionOverridesItsValueInBothDashForms) {
    struct Case {
        std::vector<std::string> arguments;
        int32_t Settings::*field;
        int32_t value;
    };
    // The later option wins: -no-reflect after -reflect leaves 0, and both spellings of wobble
    // give motion 4.
    const Case cases[] = {
        {{"-watch", "quessant"}, &Settings::WatchType, 1},
        {{"--watch", "varnholt"}, &Settings::WatchType, 0},
        {{"-motion", "none"}, &Settings::RotationType, 0},
        {{"--motion", "spin"}, &Settings::RotationType, 1},
        {{"-motion", "tumble"}, &Settings::RotationType, 2},
        {{"-motion", "see-saw"}, &Settings::RotationType, 3},
        {{"-motion", "wooble"}, &Settings::RotationType, 4},
        {{"-motion", "wobble"}, &Settings::RotationType, 4},
        {{"-speed", "0"}, &Settings::Speed, 0},
        {{"--speed", "10"}, &Settings::Speed, 10},
        {{"-reflect"}, &Settings::isReflected, 1},
        {{"--no-reflect", "-reflect", "-no-reflect"}, &Settings::isReflected, 0},
        {{"-no-gears"}, &Settings::isAnimated, 0},
        {{"-no-gears", "--gears"}, &Settings::isAnimated, 1},
        {{"--no-sound"}, &Settings::isAudioEnabled, 0},
        {{"-no-sound", "-sound"}, &Settings::isAudioEnabled, 1},
    };
    for (const Case& c : cases) {
        // Labels failures with the first argument, which names the option in every case.
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(overridden(c.arguments).*c.field, c.value);
    }
    // Without options every stored value stays.
    Settings stored;
    stored.Speed = 7;
    stored.isAnimated = 0;
    // --root and -fps are host options, not settings, so applyOverrides has nothing to change.
    applyOverrides(parse({"--root", "-fps"}).options, stored);
    EXPECT_EQ(stored.Speed, 7);
    EXPECT_EQ(stored.isAnimated, 0);
}

TEST(HostOptions, HostsCommonOptionsAreAccepted) {
    // -visual takes "default" as its value, while --install takes none.
    HostParseResult result = parse({"--root", "-fps", "--delay", "30000", "-visual", "default", "--install"});
    ASSERT_EQ(result.outcome, HostParse::Run) << result.error;
    EXPECT_TRUE(result.options.root);
    EXPECT_TRUE(result.options.showFrameRate);
    EXPECT_EQ(result.options.delayMicroseconds, 30000u);
    EXPECT_EQ(parse({"-delay", "0"}).options.delayMicroseconds, 0u);
    EXPECT_EQ(parse({"--help"}).outcome, HostParse::Help);
    // -help anywhere gives Help, even with an unknown option after it.
    EXPECT_EQ(parse({"-root", "-help", "-bogus"}).outcome, HostParse::Help);
}

TEST(HostOptions, UnknownOptionsBadValuesAndMissingValuesAreUsageErrors) {
    // Covers names with the wrong case or too many dashes, speeds outside 0 to 10, negative,
    // scientific or 10000001 delays, missing values, and window ids that are zero, bare 0x, end in
    // junk, are negative or need more than 32 bits.
    const std::vector<std::string> wrong[] = {
        {"-bogus"},         {"root"},           {"-"},               {"---root"},        {"-Root"},
        {"-watch"},         {"-watch", "Rolex"}, {"-watch", "QUESSANT"}, {"-motion", "spinning"},
        {"-speed", "11"},   {"-speed", "-1"},   {"-speed", "5x"},    {"-speed", ""},     {"-speed", " 5"},
        {"-delay", "-5"},   {"-delay", "1e3"},  {"-delay", "10000001"}, {"-delay"},
        {"-window-id"},     {"-window-id", "0"}, {"-window-id", "0x"}, {"-window-id", "12z"},
        {"-window-id", "0x100000000"}, {"-window-id", "-5"}, {"-reflect=1"},
    };
    for (const auto& arguments : wrong) {
        HostParseResult result = parse(arguments);
        EXPECT_EQ(result.outcome, HostParse::UsageError) << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "");
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(HostOptions, WindowIdsAreHexWithPrefixOrDecimal) {
    struct Case {
        const char* text;
        std::optional<uint32_t> id;
    };
    // Hex needs the 0x or 0X prefix, so without it 2a00007 is refused as decimal; zero, spaces, a
    // plus sign and anything past 0xffffffff are refused too.
    const Case cases[] = {
        {"0x2a00007", 0x2a00007}, {"0X2A00007", 0x2a00007}, {"44040199", 44040199},
        {"0xffffffff", 0xffffffffu}, {"4294967295", 0xffffffffu}, {"4294967296", std::nullopt},
        {"2a00007", std::nullopt}, {"0x-1", std::nullopt}, {"", std::nullopt}, {"0x0", std::nullopt},
        {" 12", std::nullopt}, {"12 ", std::nullopt}, {"+12", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseWindowId(c.text), c.id) << "\"" << c.text << "\"";
}

TEST(HostOptions, TheTargetComesFromTheWindowIdThenTheVariableThenRoot) {
    struct Case {
        std::vector<std::string> arguments;
        const char* variable;
        RunMode mode;
        uint32_t parent;
    };
    // Precedence: a -window-id option, then a variable naming a window, then -root, else the
    // ordinary saver mode; the variable alone beats -root.
    const Case cases[] = {
        {{}, nullptr, RunMode::Saver, 0},
        {{"-root"}, nullptr, RunMode::Direct, 0},
        {{"--root"}, "0x400001", RunMode::Preview, 0x400001},
        {{}, "4194305", RunMode::Preview, 4194305},
        {{"-window-id", "0x500002"}, nullptr, RunMode::Preview, 0x500002},
        {{"--window-id", "5242882", "-root"}, "0x400001", RunMode::Preview, 5242882},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments, variable " << (c.variable ? c.variable : "unset"));
        std::optional<HostTarget> target = hostTarget(parse(c.arguments).options, c.variable);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->runMode, c.mode);
        EXPECT_EQ(target->previewParent, c.parent);
    }
    // A variable that is not a window id fails even with -root, and so does an empty one.
    EXPECT_FALSE(hostTarget(parse({"-root"}).options, "root window"));
    EXPECT_FALSE(hostTarget(parse({}).options, ""));
}

TEST(HostOptions, FrameRateIsReportedOncePerPeriodOverThatPeriod) {
    FrameRateCounter counter;
    EXPECT_FALSE(counter.frameDrawn(1000));  // the first frame starts the span
    for (int64_t frame = 1; frame < 50; ++frame) {
        EXPECT_FALSE(counter.frameDrawn(1000 + frame * 100)) << frame;
    }
    // The 49 frames after the start and this one make 50 over one period, 10 a second, which holds
    // for a period of 5000 ms.
    std::optional<double> rate = counter.frameDrawn(1000 + FrameRateCounter::reportPeriodMs);
    ASSERT_TRUE(rate);
    EXPECT_DOUBLE_EQ(*rate, 10.0);
    EXPECT_FALSE(counter.frameDrawn(7000));
    // The next span starts at the reporting frame, 6000: the frames at 7000 and 16000 make 2 over
    // 10000 ms, 0.2 a second, so a late report averages over the whole gap.
    rate = counter.frameDrawn(1000 + 3 * FrameRateCounter::reportPeriodMs);
    ASSERT_TRUE(rate);
    EXPECT_DOUBLE_EQ(*rate, 0.2);
}

}  // namespace
