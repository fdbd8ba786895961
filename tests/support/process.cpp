/*
 * POSIX process and file helpers for tests. Child forks a program into its own process group and
 * sends its stdout and stderr to two temporary files. running() reaps the child with a
 * non-blocking waitpid and caches the status, which wait() polls and decodes; the destructor kills
 * the group if it is still running and deletes both files. runProgram and waitUntil build on this
 * polling, while TempDir, readFile and writeFile handle scratch files.
 */
#include "tests/support/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {
// mkstemp creates the file under a unique name, so the child can later open it without O_CREAT.
// The descriptor is closed here and only the name is kept.
std::string makeTempPath(const char* stem) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/" + stem + "XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return pattern;
}
}  // namespace

Child::Child(const std::vector<std::string>& argv, const ChildEnvironment& env)
    : outPath_(makeTempPath("qout")), errPath_(makeTempPath("qerr")) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Putting the child in a new process group, with its own pid as the group id, lets the
        // destructor's kill(-pid_) also reach programs it spawns, such as the commands of an sh -c
        // pipeline.
        setpgid(0, 0);
        // These changes happen only in the child, so the test process's environment stays as it
        // was. A name both set and unset ends up removed, because unset runs second.
        for (const auto& [name, value] : env.set) setenv(name.c_str(), value.c_str(), 1);
        for (const auto& name : env.unset) unsetenv(name.c_str());
        int out = open(outPath_.c_str(), O_WRONLY | O_TRUNC);
        int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Runs only when execvp fails (execvp searches PATH), and wait() then reports exit code
        // 127.
        _exit(127);
    }
}

Child::~Child() {
    if (running()) {
        kill(-pid_, SIGKILL);
        // The pid itself is also killed in case the child has not yet run its setpgid, when no
        // such group exists.
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
}

bool Child::running() {
    // -1 means not yet reaped; any other value is the cached waitpid status.
    if (status_ != -1) return false;
    pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == 0) {
        // Reset because the child is still running, so the reaped-status check at the top keeps
        // failing.
        status_ = -1;
        return true;
    }
    // A waitpid error leaves status 0, which wait() reports as a normal exit with code 0.
    if (r < 0) status_ = 0;
    return false;
}

int Child::wait(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    // A signal maps to 128 plus its number, so SIGKILL (9) gives 137.
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return -1;
}

// Only the process itself gets the signal, not its group.
void Child::signal(int sig) { kill(pid_, sig); }

std::string Child::standardOutput() const { return readFile(outPath_); }
std::string Child::standardError() const { return readFile(errPath_); }

int runProgram(const std::vector<std::string>& argv, const ChildEnvironment& env,
               std::chrono::milliseconds timeout, std::string* standardError) {
    Child child(argv, env);
    int code = child.wait(timeout);
    // Standard error is read here, before the Child's destructor deletes the file.
    if (standardError) *standardError = child.standardError();
    return code;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds period) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(period);
    }
    return true;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/quillomb-testXXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer in place, which is why pattern's data is passed.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testsupport
