#pragma once

#include <string>

namespace testsupport {

// Changes the current directory and PATH for as long as it lives, then puts both back.
class Surroundings {
public:
    Surroundings(const std::string& directory, const std::string& path);
    ~Surroundings();
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

private:
    std::string oldDirectory_, oldPath_;
};

// The running test program's own file.
std::string ownProgramPath();

}  // namespace testsupport
