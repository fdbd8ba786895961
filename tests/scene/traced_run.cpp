/*
 * Runs the saver under apitrace and faketime on the private X server, with a registry file of its
 * own in a temporary directory. The helper waits until the screen shows a picture, lets it run,
 * runs the request's callback, optionally captures the screen, and ends the run with a space key.
 * It then dumps the trace filtered to glClear, the swap and the requested names. Each dumped line
 * is parsed into a GlCall, with blob arguments replaced by their bytes, and the calls are grouped
 * into startup calls and frames.
 */
#include "tests/scene/traced_run.h"

#include "tests/support/process.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace scenetest {
namespace {

using namespace std::chrono_literals;

// Writes a REGEDIT4 text with one key and one quoted string value per pair, in the order given.
std::string registryFile(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n";
    for (const auto& [name, value] : values) {
        text += "\"" + name + "\"=\"" + value + "\"\n";
    }
    return text;
}

// Splits "a, {b, c}, d" at the commas that are not inside braces, brackets or quotes.
std::vector<std::string> splitArguments(const std::string& text) {
    // A '"' toggles quoting, and only outside quotes do brackets change the depth or a comma
    // split. For example, `1, "x,y"` gives `1` and `"x,y"`.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '{' || c == '(' || c == '[')) ++depth;
        if (!quoted && (c == '}' || c == ')' || c == ']')) --depth;
        if (!quoted && depth == 0 && c == ',') {
            parts.push_back(current);
            current.clear();
            continue;
        }
        // Only spaces at the start of a part are dropped, so "a, b" gives "b" rather than " b".
        if (!(current.empty() && c == ' ')) current += c;
    }
    // An empty argument text yields no parts, so a call without arguments has an empty args.
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// "glRotatef(10, 1, 0, 0)" or "glRotatef(10, 1, 0, 0) = ..." into a call.
bool parseCall(const std::string& line, GlCall& call) {
    // The name is the text before the first '('. A line that starts with '(' has no name and is
    // rejected.
    size_t open = line.find('(');
    if (open == std::string::npos || open == 0) return false;
    size_t close = line.rfind(')');
    // When the dump shows a result, as in "glGenLists(1) = 5", the arguments end at the first ") =
    // ". Otherwise they end at the last ')'.
    size_t result = line.find(") = ");
    if (result != std::string::npos) close = result;
    if (close == std::string::npos || close < open) return false;
    call.name = line.substr(0, open);
    call.args = splitArguments(line.substr(open + 1, close - open - 1));
    return true;
}

TracedRun splitFrames(const std::vector<GlCall>& calls) {
    TracedRun run;
    Frame* frame = nullptr;
    for (const GlCall& call : calls) {
        // Each glClear opens a new frame and belongs to it. Calls after a swap and before the next
        // glClear are dropped once any frame exists, and before the first frame they go to
        // startup.
        if (call.name == "glClear") {
            run.frames.emplace_back();
            frame = &run.frames.back();
        } else if (call.name.rfind("glXSwapBuffers", 0) == 0) {
            frame = nullptr;
            continue;
        }
        if (frame) {
            frame->push_back(call);
        } else if (run.frames.empty()) {
            run.startup.push_back(call);
        }
    }
    return run;
}

Screenshot capture(const std::string& display, const std::string& directory, const std::string& png) {
    std::string raw = directory + "/screen.rgb";
    std::string command = "xwd -root -silent -display " + display + " | convert xwd:- -depth 8 rgb:" + raw;
    Screenshot shot;
    // A failed capture returns a Screenshot of width 0 with no pixels.
    if (std::system(command.c_str()) != 0) return shot;
    if (!png.empty()) {
        std::string toPng = "convert -size 1280x1024 -depth 8 rgb:" + raw + " " + png;
        // The PNG is only for looking at, so its conversion result is not checked.
        std::system(toPng.c_str());
    }
    std::string bytes = testsupport::readFile(raw);
    // The size is set to 1280x1024 rather than read from the capture.
    shot.width = 1280;
    shot.height = 1024;
    shot.rgb.assign(bytes.begin(), bytes.end());
    return shot;
}

// Waits until the screen is no longer black: the first frame has been drawn.
void waitForPicture(const std::string& display, std::chrono::seconds limit) {
    const std::string command = "xwd -root -silent -display " + display +
                                " | convert xwd:- -format '%[fx:mean>0.01]' info:";
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        FILE* pipe = popen(command.c_str(), "r");
        // Starting at '0' makes a pipe that failed to open count as "still black".
        char answer = '0';
        if (pipe) {
            answer = static_cast<char>(fgetc(pipe));
            pclose(pipe);
        }
        if (answer == '1') return;
        std::this_thread::sleep_for(200ms);
    }
    // ADD_FAILURE records the failure but returns, so the run goes on.
    ADD_FAILURE() << "no picture within " << limit.count() << " s";
}

}  // namespace

// strtod gives 0 for text that is not a number. at throws for an index past the arguments.
double GlCall::number(size_t i) const { return std::strtod(args.at(i).c_str(), nullptr); }

std::vector<double> GlCall::numbers(size_t i) const {
    std::vector<double> values;
    std::string text = args.at(i);
    // The first and last characters, the braces, are cut off before splitting.
    for (const std::string& part : splitArguments(text.substr(1, text.size() - 2))) {
        values.push_back(std::strtod(part.c_str(), nullptr));
    }
    return values;
}

void pressKey(const std::string& key) {
    std::string command = "xdotool key --delay 50 " + key;
    // The key string goes through sh -c, so it is split by the shell.
    testsupport::runProgram({"sh", "-c", command}, {{{"DISPLAY", testsupport::requireXServer()}}, {}});
}

TracedRun traceSaver(const RunRequest& request) {
    const std::string& display = testsupport::requireXServer();
    testsupport::TempDir dir;
    std::vector<std::pair<std::string, std::string>> settings = {
        {"pathToData", std::string(QUILLOMB_BINARY_DIR) + "/assets/"}, {"isAudioEnabled", "0"},
        {"resolution", "0"}};
    // The request's values are written after the defaults for data path, sound and resolution.
    settings.insert(settings.end(), request.settings.begin(), request.settings.end());
    // The file sits under XDG_CONFIG_HOME/quillomb, and XDG_CONFIG_HOME is set to the temporary
    // directory below.
    mkdir((dir.path() + "/quillomb").c_str(), 0755);
    testsupport::writeFile(dir.path() + "/quillomb/user.reg", registryFile(settings));

    for (const std::vector<std::string>& monitor : request.monitors) {
        std::vector<std::string> argv{"xrandr", "--setmonitor"};
        argv.insert(argv.end(), monitor.begin(), monitor.end());
        EXPECT_EQ(testsupport::runProgram(argv, {{{"DISPLAY", display}}, {}}), 0);
    }

    std::string trace = dir.path() + "/run.trace";
    testsupport::ChildEnvironment env;
    // TZ=UTC makes the faked local time the UTC time given. The monotonic clock is left real.
    env.set = {{"DISPLAY", display}, {"XDG_CONFIG_HOME", dir.path()}, {"TZ", "UTC"},
               {"SDL_AUDIODRIVER", "dummy"}, {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
               // apitrace's and faketime's libraries come before the sanitizer's in a Sanitize build
               {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    {
        // apitrace traces faketime, which starts the clock at the request's time and runs the
        // saver with /s.
        testsupport::Child saver({"apitrace", "trace", "-o", trace, "faketime", "-f",
                                  "@" + request.localTime, QUILLOMB_SCR_PATH, "/s"},
                                 env);
        // `runFor` counts from the first drawn picture, not from the launch, which may be slow
        // under tracing.
        waitForPicture(display, 60s);
        std::this_thread::sleep_for(request.runFor);
        if (request.whileRunning) request.whileRunning();
        if (request.screenshot) *request.screenshot = capture(display, dir.path(), request.screenshotPng);
        // The space key ends the saver, which must exit with 0 within 10 s.
        pressKey("space");
        EXPECT_EQ(saver.wait(10s), 0) << saver.standardError();
    }

    // The ^...$ anchors make only whole names match. callPattern may itself hold alternatives
    // separated by '|'.
    std::string pattern = "^(glClear|glXSwapBuffers" +
                          (request.callPattern.empty() ? "" : "|" + request.callPattern) + ")$";
    std::string dumpPath = dir.path() + "/dump.txt";
    // Blobs (the bytes of glCallLists) go into files in the temporary directory.
    std::string command = "cd " + dir.path() +
                          " && apitrace dump --call-nos=no --arg-names=no --color=never --blobs '--grep=" +
                          pattern + "' " + trace + " > " + dumpPath;
    // --blobs writes its files into the current directory, hence the cd into the temporary
    // directory.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<GlCall> calls;
    std::ifstream dump(dumpPath);
    std::string line;
    while (std::getline(dump, line)) {
        GlCall call;
        // Lines that do not parse as a call are skipped.
        if (!parseCall(line, call)) continue;
        for (std::string& arg : call.args) {
            const std::string blobPrefix = "blob(\"";
            // A blob argument is `blob("file")`, so the file name lies between the prefix and the
            // closing two characters.
            if (arg.rfind(blobPrefix, 0) == 0) {
                arg = testsupport::readFile(dir.path() + "/" + arg.substr(blobPrefix.size(), arg.size() - blobPrefix.size() - 2));
            }
        }
        calls.push_back(call);
    }
    return splitFrames(calls);
}

}  // namespace scenetest
