/*
 * Tests two functions. splitCommandLine must split a command line by Windows quoting rules into a
 * program and its arguments. startProcess must run a program straight from such a line with no
 * shell, return at once, reap the child, and fail when nothing can run. Helpers write shell
 * scripts, wait for files they leave, and count unreaped children through /proc.
 */
#include "platform/process.h"

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(Process, CommandLinesAreSplitTheWindowsWay) {
    struct Case {
        std::string line;
        std::vector<std::string> expected;  // program, then arguments
    };
    // Traces: three backslashes before a letter stay as they are, while three before a quote give
    // one backslash and a literal quote. Four before a quote give two backslashes, and the quote
    // opens a quoted run. In "a\"b\"\" c d" the doubled quote inside quotes yields a literal
    // quote, and the run continues to the end. Shell syntax is plain text, and an empty line gives
    // an empty program with no arguments.
    const Case cases[] = {
        {"C:\\Watch\\settings.exe -c", {"C:\\Watch\\settings.exe", "-c"}},
        {"\"C:\\Program Files\\settings.exe\" -c", {"C:\\Program Files\\settings.exe", "-c"}},
        {"/x/settings.exe", {"/x/settings.exe"}},
        {"p \"abc\" d e", {"p", "abc", "d", "e"}},
        {"p a\\\\\\b d\"e f\"g h", {"p", "a\\\\\\b", "de fg", "h"}},
        {"p a\\\\\\\"b c d", {"p", "a\\\"b", "c", "d"}},
        {"p a\\\\\\\\\"b c\" d e", {"p", "a\\\\b c", "d", "e"}},
        {"p a\"b\"\" c d", {"p", "ab\" c d"}},
        {"p \"\" \t x  ", {"p", "", "x"}},
        {"p trailing\\", {"p", "trailing\\"}},
        {"pro\"gram na\"me arg", {"program name", "arg"}},
        {"p $(rm -rf x) `y`;z", {"p", "$(rm", "-rf", "x)", "`y`;z"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        platform::SplitCommandLine split = platform::splitCommandLine(c.line);
        // The program is put first so that each case compares as one list.
        std::vector<std::string> got{split.program};
        got.insert(got.end(), split.arguments.begin(), split.arguments.end());
        EXPECT_EQ(got, c.expected) << "line: " << c.line;
    }
}

void writeScript(const std::string& path, const std::string& body) {
    testsupport::writeFile(path, "#!/bin/sh\n" + body);
    // The mode makes the script executable by its owner and readable and executable by everyone.
    chmod(path.c_str(), 0755);
}

bool waitForFile(const std::string& path) {
    // Polls every 20 ms, for up to 10 seconds.
    return testsupport::waitUntil([&] { return access(path.c_str(), F_OK) == 0; }, std::chrono::seconds(10),
                                  std::chrono::milliseconds(20));
}

// Children of this process that have ended but were not reaped.
int zombieChildren() {
    int zombies = 0;
    std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries in /proc that are not processes have no stat file and are skipped.
        if (!std::getline(stat, line)) continue;
        // A process name in parentheses may itself contain spaces or ')', so the last ')' is used.
        // The state and parent pid follow after ") ".
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::string state, ppid;
        fields >> state >> ppid;
        if (state == "Z" && ppid == parent) ++zombies;
    }
    return zombies;
}

// A data folder whose name is full of shell syntax. If anything ran it through a shell, the
// markers would appear in the current folder (the test's temporary folder).
TEST(Process, APathFullOfShellSyntaxStartsOnlyTheProgramItNames) {
    testsupport::TempDir temp;
    std::string previousFolder = std::filesystem::current_path();
    // Switches into the temporary folder so that any marker a shell would create lands where the
    // test looks.
    std::filesystem::current_path(temp.path());
    const std::string hostile = "a b;touch m1;$(touch m2)`touch m3`|touch m4&&touch m5>m6 \"q\" 'r' \\\\";
    const std::string data = temp.path() + "/" + hostile + "/";
    std::filesystem::create_directory(data);
    // The script writes each argument it gets on its own line, next to itself.
    writeScript(data + "settings.exe", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argv.txt\"\n");
    // The line passed below is unquoted though the path has spaces. Cutting it at the first space
    // would run this script, which leaves "wrong".
    writeScript(temp.path() + "/a", "touch \"$(dirname \"$0\")/wrong\"\n");  // a shorter file on the way

    EXPECT_TRUE(platform::startProcess(data + "settings.exe -c"));
    EXPECT_TRUE(waitForFile(data + "argv.txt"));
    // Gives any stray command time to leave its marker before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(testsupport::readFile(data + "argv.txt"), "-c\n");
    for (const char* marker : {"m1", "m2", "m3", "m4", "m5", "m6", "wrong"}) {
        EXPECT_FALSE(std::filesystem::exists(temp.path() + "/" + marker)) << marker;
    }
    std::filesystem::current_path(previousFolder);
}

TEST(Process, StartedProgramsAreNotWaitedForButReaped) {
    testsupport::TempDir temp;
    writeScript(temp.path() + "/slow", "sleep 0.3; touch \"$(dirname \"$0\")/done\"\n");
    auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform::startProcess(temp.path() + "/slow"));
    // The script sleeps 0.3 s, so returning within 250 ms shows startProcess did not wait.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250)) << "it waited";
    ASSERT_TRUE(platform::startProcess("true"));  // found on PATH
    EXPECT_TRUE(waitForFile(temp.path() + "/done"));
    // Lets both children end before the zombie count.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(zombieChildren(), 0);
}

TEST(Process, NothingStartsWithoutAProgram) {
    testsupport::TempDir temp;
    testsupport::writeFile(temp.path() + "/plain", "not a program");
    // An empty line, a missing file, a file that is not executable and a folder must all be
    // refused.
    EXPECT_FALSE(platform::startProcess(""));
    EXPECT_FALSE(platform::startProcess("/nonexistent/settings.exe -c"));
    EXPECT_FALSE(platform::startProcess(temp.path() + "/plain -c"));
    EXPECT_FALSE(platform::startProcess(temp.path()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Failed starts must leave no unreaped child either.
    EXPECT_EQ(zombieChildren(), 0);
}

}  // namespace
