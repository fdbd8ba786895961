/*
 * Swaps the working directory and PATH for a test and restores both in the destructor. It also
 * reads the running executable's path from /proc/self/exe.
 */
#include "tests/support/surroundings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace testsupport {

Surroundings::Surroundings(const std::string& directory, const std::string& path) {
    char cwd[PATH_MAX];
    // If getcwd fails, "/" is restored later. An unset PATH is saved as "" and comes back as an
    // empty PATH, not an unset one.
    oldDirectory_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    const char* oldPath = std::getenv("PATH");
    oldPath_ = oldPath ? oldPath : "";
    EXPECT_EQ(chdir(directory.c_str()), 0) << directory;
    setenv("PATH", path.c_str(), 1);
}

Surroundings::~Surroundings() {
    EXPECT_EQ(chdir(oldDirectory_.c_str()), 0);
    setenv("PATH", oldPath_.c_str(), 1);
}

std::string ownProgramPath() {
    char path[PATH_MAX];
    // readlink writes no NUL, so the returned length bounds the string; a failure gives "".
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace testsupport
