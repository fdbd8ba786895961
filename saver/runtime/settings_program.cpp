#include "saver/runtime/settings_program.h"

#include "platform/process.h"

#include <cstring>

namespace {

constexpr int commandLineSize = 256;
// No separator and no quotes: `pathToData` ends in a path separator.
constexpr char settingsProgramCall[] = "settings.exe -c";

}  // namespace

bool startSettingsProgram(const Settings& settings) {
    char commandLine[commandLineSize] = {};
    size_t pathLength = strnlen(settings.pathToData, sizeof settings.pathToData);
    if (pathLength + sizeof settingsProgramCall > sizeof commandLine) return false;
    std::memcpy(commandLine, settings.pathToData, pathLength);
    std::memcpy(commandLine + pathLength, settingsProgramCall, sizeof settingsProgramCall);
    return platform::startProcess(commandLine);
}
