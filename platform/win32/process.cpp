#include "platform/process.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

// The handles of the new process and its thread are closed at once, nobody waits for it. With
// an application name the system runs exactly that file; without, it splits the line.
bool launch(const char* application, const std::string& commandLine) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');  // the system may write into the command line
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// One word of a command line as programs split theirs: in quotes when it has blanks or quotes,
// a quote and the backslashes before it escaped.
std::string quotedWord(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}

}  // namespace

bool startProcess(const std::string& commandLine) { return launch(nullptr, commandLine); }

bool startProgram(const std::string& path, const std::vector<std::string>& arguments) {
    if (path.empty()) return false;
    std::string line = quotedWord(path);
    for (const std::string& argument : arguments) line += " " + quotedWord(argument);
    return launch(path.c_str(), line);
}

}  // namespace platform
