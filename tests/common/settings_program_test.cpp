/*
 * Checks opensSettingsDialog against single arguments, covering the accepted spellings of the
 * configure switch and the near misses that must leave the dialog closed.
 */
#include "settings/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsProgram, OnlyACAfterOneOptionalDashOrSlashOpensTheDialog) {
    struct Case {
        const char* argument;
        bool opens;
    };
    const Case cases[] = {
        {"-c", true},  {"/c", true},   {"c", true},    {"C", true},      {"-Configure", true},
        {nullptr, false}, {"", false}, {"-", false},   {"--c", false},   {"/-c", false},
        {"-s", false}, {" -c", false}, {"x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(opensSettingsDialog(c.argument), c.opens) << (c.argument ? c.argument : "(none)");
    }
}

}  // namespace
