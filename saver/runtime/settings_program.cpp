#include "saver/runtime/settings_program.h"

#include "platform/process.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t commandLineSize = 256;
// No separator: `pathToData` ends in a path separator.
constexpr char settingsProgramName[] = "settings.exe";
constexpr char configureArgument[] = "-c";
// What the call adds to `pathToData`: the name, a blank and the argument, and the NUL.
constexpr size_t callLength = sizeof settingsProgramName + sizeof configureArgument;

}  // namespace

bool startSettingsProgram(const Settings& settings) {
    size_t pathLength = strnlen(settings.pathToData, sizeof settings.pathToData);
    if (pathLength + callLength > commandLineSize) return false;
    // One file and one argument: blanks or quotes in the data path must never choose another program.
    const std::string program = std::string(settings.pathToData, pathLength) + settingsProgramName;
    return platform::startProgram(program, {configureArgument});
}
