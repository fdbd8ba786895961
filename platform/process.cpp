/*
 * Starts child programs without a shell and without waiting. A command-line text is either matched
 * word by word against executable files on disk or split by Windows-style quoting rules, then
 * launched with posix_spawn, or posix_spawnp for a bare name. Each started pid goes into a fixed
 * table that a SIGCHLD handler scans, reaping the children that ended and then passing the signal
 * on to whatever handler was installed before. That handler is installed once, on the first spawn.
 */
#include "platform/process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// spawn closes every descriptor from this number up in the child, so only standard input, output
// and error reach it.
constexpr int firstInheritedOnlyIfAsked = STDERR_FILENO + 1;
constexpr int maxWatchedChildren = 64;  // far more settings programs than anyone starts at once

bool isBlank(char c) { return c == ' ' || c == '\t'; }

size_t skipBlanks(const std::string& text, size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    return pos;
}

// The program name: up to the first blank outside quotes; quotes only switch, nothing escapes.
size_t readProgramName(const std::string& text, std::string& name) {
    bool inQuotes = false;
    size_t pos = 0;
    // Stops at the first blank outside quotes: for "/opt/a b/p" x the name is /opt/a b/p and the
    // returned position is the blank before x.
    for (; pos < text.size() && (inQuotes || !isBlank(text[pos])); ++pos) {
        if (text[pos] == '"') {
            inQuotes = !inQuotes;
        } else {
            name += text[pos];
        }
    }
    return pos;
}

// One argument starting at `pos`; returns the position after it.
size_t readArgument(const std::string& text, size_t pos, std::string& argument) {
    bool inQuotes = false;
    while (pos < text.size() && (inQuotes || !isBlank(text[pos]))) {
        size_t backslashes = 0;
        while (pos < text.size() && text[pos] == '\\') {
            ++backslashes;
            ++pos;
        }
        if (pos < text.size() && text[pos] == '"') {
            // Three backslashes before a quote give one backslash and a literal quote; two give
            // one backslash and switch quoting.
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument += '"';
            } else if (inQuotes && pos + 1 < text.size() && text[pos + 1] == '"') {
                argument += '"';
                ++pos;
            } else {
                inQuotes = !inQuotes;
            }
            ++pos;
        } else {
            argument.append(backslashes, '\\');
            // Backslashes not before a quote are kept as they are; a blank outside quotes is left
            // unconsumed so the outer loop ends the argument there.
            if (pos < text.size() && (inQuotes || !isBlank(text[pos]))) argument += text[pos++];
        }
    }
    return pos;
}

std::vector<std::string> splitArguments(const std::string& text, size_t pos) {
    std::vector<std::string> arguments;
    for (pos = skipBlanks(text, pos); pos < text.size(); pos = skipBlanks(text, pos)) {
        std::string argument;
        pos = readArgument(text, pos, argument);
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// An unquoted line: the longest run of words that is an executable file is the program.
bool findProgramByWords(const std::string& line, SplitCommandLine& split) {
    // Only word ends are tried, longest first: for "/opt/my app/run -x" the candidates are the
    // whole line, then "/opt/my app/run", "/opt/my app" and "/opt/my".
    for (size_t end = line.size(); end > 0; --end) {
        bool atWordEnd = end == line.size() || isBlank(line[end]);
        if (!atWordEnd || isBlank(line[end - 1])) continue;
        std::string candidate = line.substr(0, end);
        if (isExecutableFile(candidate)) {
            split = {candidate, splitArguments(line, end)};
            return true;
        }
    }
    return false;
}

std::atomic<pid_t> watchedChildren[maxWatchedChildren];
struct sigaction previousChildAction {};

void reapWatchedChildren() {
    for (std::atomic<pid_t>& slot : watchedChildren) {
        pid_t pid = slot.load();
        // WNOHANG keeps the signal handler from blocking; a slot is cleared only when that exact
        // pid was reaped, so a running child stays listed.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) slot.store(0);
    }
}

// Reaps only the children started here, so that other waits in the program keep working.
void onChildEnded(int signal, siginfo_t* info, void* context) {
    int savedErrno = errno;
    reapWatchedChildren();
    if (previousChildAction.sa_flags & SA_SIGINFO) {
        previousChildAction.sa_sigaction(signal, info, context);
    } else if (previousChildAction.sa_handler != SIG_DFL && previousChildAction.sa_handler != SIG_IGN) {
        previousChildAction.sa_handler(signal);
    }
    errno = savedErrno;
}

void installReaper() {
    // The static runs the lambda once, so a later spawn never saves onChildEnded itself as the
    // previous action, which would make the handler call itself.
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = onChildEnded;
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGCHLD, &action, &previousChildAction) == 0;
    }();
    (void)installed;
}

void watchChild(pid_t pid) {
    for (std::atomic<pid_t>& slot : watchedChildren) {
        pid_t empty = 0;
        // The first slot still holding 0 takes the pid; when all slots are taken the loop ends
        // without storing it.
        if (slot.compare_exchange_strong(empty, pid)) break;
    }
    reapWatchedChildren();  // it may have ended before it was in the table
}

// A program name without a '/' is looked up on PATH only when it was not found as a file.
bool spawn(const SplitCommandLine& split, bool searchPath) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(split.program.c_str()));
    for (const std::string& argument : split.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, firstInheritedOnlyIfAsked);
    installReaper();
    pid_t pid = 0;
    // posix_spawnp looks a name without '/' up on PATH; posix_spawn uses argv[0] as the path it is
    // given.
    int failure = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                             : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) return false;
    watchChild(pid);
    return true;
}

}  // namespace

SplitCommandLine splitCommandLine(const std::string& commandLine) {
    SplitCommandLine split;
    size_t end = readProgramName(commandLine, split.program);
    split.arguments = splitArguments(commandLine, end);
    return split;
}

bool startProcess(const std::string& commandLine) {
    SplitCommandLine split;
    // A leading quote skips the file search. For "notepad x" with no file notepad in the working
    // directory, the split gives a name without '/', so PATH is searched.
    bool quoted = !commandLine.empty() && commandLine[0] == '"';
    if (!quoted && findProgramByWords(commandLine, split)) return spawn(split, false);
    split = splitCommandLine(commandLine);
    if (split.program.empty()) return false;
    return spawn(split, split.program.find('/') == std::string::npos);
}

bool startProgram(const std::string& path, const std::vector<std::string>& arguments) {
    return !path.empty() && spawn({path, arguments}, false);
}

}  // namespace platform
