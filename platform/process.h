#pragma once

#include <string>
#include <vector>

namespace platform {

// A command line split into its program and arguments.
struct SplitCommandLine {
    std::string program;
    std::vector<std::string> arguments;
};

// Splits one command-line text the way Windows programs read theirs: the program name runs to
// the first blank outside double quotes (quotes removed); arguments are separated by blanks
// outside quotes, 2n backslashes before a quote give n and open or close a quoted part,
// 2n+1 give n and a literal quote, "" inside a quoted part is a literal quote, other
// backslashes stand as they are.
SplitCommandLine splitCommandLine(const std::string& commandLine);

// Starts the program that the command line names, with its arguments, and returns without
// waiting; never through a shell. When the line does not start with a quote, the runs of its
// words that name an executable file are candidates for the program path, the longest first,
// so that an unquoted path with blanks starts the program it names and never a shorter file
// on the way (the remaining text gives the arguments). The child inherits no descriptors beyond the standard three and is reaped when it ends. False
// when nothing could be started.
bool startProcess(const std::string& commandLine);

// Starts exactly the file `path` (never looked up on PATH, never through a shell) with these
// arguments, and returns without waiting, as startProcess does. False when it could not start.
bool startProgram(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace platform
