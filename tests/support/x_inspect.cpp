/*
 * X11 inspection helpers for tests, built on external programs run as Child processes. xwd
 * captures the screen; ImageMagick convert counts colours or writes PNGs; md5sum fingerprints
 * captures; xdotool finds, focuses and types into windows. PreviewHost starts a helper script that
 * reads commands from a named pipe. It treats each line the script prints as one answer: the first
 * line is the window id, and command() waits for one new line after each command.
 */
#include "tests/support/x_inspect.h"

#include <algorithm>
#include <chrono>

namespace testsupport {
namespace {

using namespace std::chrono_literals;

constexpr auto helperTimeout = 10s;
constexpr auto hostStartTimeout = 20s;
const std::string previewHostScript = QUILLOMB_SOURCE_DIR "/tests/window/preview_host.py";

}  // namespace

std::string outputOf(const std::vector<std::string>& argv) {
    Child child(argv);
    // The exit code is ignored. After a timeout the output so far is returned, and the Child's
    // destructor kills the helper.
    child.wait(helperTimeout);
    return child.standardOutput();
}

int colourCount(const std::string& window) {
    const std::string source = window.empty() ? "-root" : "-id " + window;
    const std::string count = outputOf({"sh", "-c", "xwd -silent " + source + " | convert xwd:- -format %k info:"});
    // Output such as "42\n" gives 42; output that is not a number makes std::stoi throw.
    return count.empty() ? 0 : std::stoi(count);
}

std::string screenFingerprint() { return outputOf({"sh", "-c", "xwd -silent -root | md5sum"}); }

void saveScreenshot(const std::string& window, const std::string& name) {
    const std::string path = QUILLOMB_BINARY_DIR "/tests/" + name + ".png";
    const std::string source = window.empty() ? "-root" : "-id " + window;
    runProgram({"sh", "-c", "xwd -silent " + source + " | convert xwd:- " + path});
}

std::string visibleWindow(const std::string& name) {
    const std::string windows = outputOf({"xdotool", "search", "--onlyvisible", "--name", name});
    // Only the first id is kept when several windows match.
    return windows.substr(0, windows.find('\n'));
}

std::string waitForWindow(const std::string& name, std::chrono::milliseconds timeout) {
    std::string window;
    // The assignment inside the condition leaves the last lookup in `window`, which is "" when the
    // timeout passes.
    waitUntil([&] { return !(window = visibleWindow(name)).empty(); }, timeout);
    return window;
}

bool pressKeysIn(const std::string& window, const std::vector<std::string>& keys) {
    // --sync waits until the focus has taken effect, --clearmodifiers releases held modifier keys,
    // and there are 50 ms between keys.
    std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", "--delay", "50"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return runProgram(argv) == 0;
}

bool answerWindow(const std::string& name, const std::vector<std::string>& keys, std::chrono::milliseconds timeout) {
    const std::string window = waitForWindow(name, timeout);
    return !window.empty() && pressKeysIn(window, keys);
}

PreviewHost::PreviewHost(const std::string& size) : fifo_(scratch_.path() + "/commands") {
    runProgram({"mkfifo", fifo_});
    // exec replaces the shell with the script, so the Child's pid and output are the script's own.
    // Its stdin is the FIFO.
    host_ = std::make_unique<Child>(std::vector<std::string>{"sh", "-c", "exec " + previewHostScript + " " + size + " < " + fifo_});
    // Opening a FIFO for writing blocks until a reader opens it, so this waits for the shell's
    // redirection. It must come after the host is started.
    commands_ = std::fopen(fifo_.c_str(), "w");
    // The first line the host prints is its window id.
    waitUntil([&] { return host_->standardOutput().find('\n') != std::string::npos; }, hostStartTimeout);
    id_ = host_->standardOutput().substr(0, host_->standardOutput().find('\n'));
}

PreviewHost::~PreviewHost() {
    // Closing the write end gives the host end-of-file on its input. host_ is destroyed next and
    // kills the host if it still runs, before scratch_ removes the directory.
    if (commands_) std::fclose(commands_);
}

void PreviewHost::command(const std::string& line) {
    // Lines are counted before writing, so the wait looks for one new answer. A command that
    // prints nothing waits the full helperTimeout.
    const size_t answers = count();
    std::fprintf(commands_, "%s\n", line.c_str());
    std::fflush(commands_);
    waitUntil([&] { return count() > answers; }, helperTimeout);
}

size_t PreviewHost::count() const {
    const std::string text = host_->standardOutput();
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace testsupport
