#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* storeHeader = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n";

// A copy of Quillomb.scr whose resource table no longer reads as one, in its file and in its
// image alike.
std::string withDamagedTable(std::string program) {
    std::string magic("SERQ");
    std::reverse(magic.begin(), magic.end());  // built here, so the search cannot hit this test
    size_t table = program.rfind(magic + std::string("\x03\0\0\0", 4));
    EXPECT_NE(table, std::string::npos) << "no resource table of three entries";
    if (table != std::string::npos) program[table] = 'X';
    return program;
}

// A refused model ends the run before any window with "Couldn't load the watch model" and exit
// code 0. Without a display the message goes to standard error.
TEST(RefusedModelRun, ShowsTheMessageAndEndsWithZero) {
    struct Case {
        const char* name;
        const char* watchType;
        bool damageTable;
    };
    const Case cases[] = {
        {"a watch type without a model", "2", false},
        {"a negative watch type", "-1", false},
        {"a program whose resources are damaged", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir config, programDir;
        mkdir((config.path() + "/quillomb").c_str(), 0700);
        testsupport::writeFile(config.path() + "/quillomb/user.reg",
                               std::string(storeHeader) + "\"WatchType\"=\"" + c.watchType + "\"\n");
        std::string program = programDir.path() + "/Quillomb.scr";
        std::string bytes = testsupport::readFile(QUILLOMB_SCR_PATH);
        testsupport::writeFile(program, c.damageTable ? withDamagedTable(bytes) : bytes);
        chmod(program.c_str(), 0755);

        testsupport::ChildEnvironment env;
        env.set["XDG_CONFIG_HOME"] = config.path();
        env.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
        std::string errors;
        EXPECT_EQ(testsupport::runProgram({program, "/s"}, env, std::chrono::seconds(30), &errors), 0);
        EXPECT_NE(errors.find("Couldn't load the watch model"), std::string::npos) << errors;
    }
}

}  // namespace
