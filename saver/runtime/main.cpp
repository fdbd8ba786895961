#include "saver/runtime/command_line.h"
#include "saver/runtime/saver_run.h"

#include <string>

namespace {

// The command-line text without the program name, as the system hands it to a screensaver.
std::string commandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string commandLine = commandLineText(argc, argv);
    return runSaver([&commandLine](RuntimeState& state) {
        state.runMode = parseCommandLine(commandLine.c_str(), state.previewParent);
    });
}
