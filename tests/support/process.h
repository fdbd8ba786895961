#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Environment changes for a child: variables to set (replacing) and variables to remove.
struct ChildEnvironment {
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
};

// A program started in the background; its output goes to files so that it never blocks.
class Child {
public:
    Child(const std::vector<std::string>& argv, const ChildEnvironment& env = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Waits up to `timeout`; returns the exit code, 128 + signal for a signal, -1 on timeout.
    int wait(std::chrono::milliseconds timeout);
    bool running();
    void signal(int sig);
    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string outPath_, errPath_;
};

// Runs a program to its end (killed after `timeout`) and returns its exit code.
int runProgram(const std::vector<std::string>& argv, const ChildEnvironment& env = {},
               std::chrono::milliseconds timeout = std::chrono::seconds(30),
               std::string* standardError = nullptr);

// Polls `condition` every `period` until it holds (true) or `timeout` has passed (false).
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds period = std::chrono::milliseconds(50));

// A fresh directory under $TMPDIR, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
