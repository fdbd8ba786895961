/*
 * Checks how parseCommandLine picks a RunMode from the first '/' or '-' switch anywhere in the
 * line and reads a preview parent number after /p. Text without a switch means Configure. Only the
 * first switch counts: "/s /p 12" is Saver and "a-c/p" is Configure.
 */
#include "saver/runtime/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, TheFirstSwitchCharacterDecidesTheRunMode) {
    struct Case {
        const char* line;
        RunMode mode;
        uint32_t previewParent;
    };
    // Digits stop at the first non-digit ("12ab34" gives 12, "0x10" gives 0). A digit that would
    // overflow 32 bits is dropped, so 4294967295 is kept whole but 99999999999 stops at 999999999.
    const Case cases[] = {
        {"", RunMode::Configure, 0},
        {"s", RunMode::Configure, 0},
        {"c 4711", RunMode::Configure, 0},
        {"/c", RunMode::Configure, 0},
        {"/C:4711", RunMode::Configure, 0},
        {"/s", RunMode::Saver, 0},
        {"/S", RunMode::Saver, 0},
        {"-x", RunMode::Saver, 0},
        {"/a", RunMode::Saver, 0},
        {"/", RunMode::Saver, 0},
        {"/ p 12", RunMode::Saver, 0},
        {"/t", RunMode::Direct, 0},
        {"-T", RunMode::Direct, 0},
        {"/P 4711", RunMode::Preview, 4711},
        {"x -p4711", RunMode::Preview, 4711},
        {"/p:1234", RunMode::Preview, 1234},
        {"/p", RunMode::Preview, 0},
        {"/p window", RunMode::Preview, 0},
        {"/p 12ab34", RunMode::Preview, 12},
        {"/p 0x10", RunMode::Preview, 0},
        {"/p -5", RunMode::Preview, 5},
        {"/p 4294967295", RunMode::Preview, 4294967295u},
        {"/p 99999999999", RunMode::Preview, 999999999},
        {"/s /p 12", RunMode::Saver, 0},
        {"a-c/p", RunMode::Configure, 0},
    };
    for (const Case& c : cases) {
        // Starts at 77 so each case proves the parser also writes 0 when no number is read.
        uint32_t previewParent = 77;
        EXPECT_EQ(parseCommandLine(c.line, previewParent), c.mode) << "\"" << c.line << "\"";
        EXPECT_EQ(previewParent, c.previewParent) << "\"" << c.line << "\"";
    }
}

}  // namespace
