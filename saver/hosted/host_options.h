#pragma once

#include "saver/runtime/runtime_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of `quillomb`, the program that screensaver hosts start. Every option is
// accepted with one dash or two.
struct HostOptions {
    bool root = false;
    std::optional<uint32_t> windowId;  // -window-id
    // Settings for this run only; never written.
    std::optional<int32_t> watchType, rotationType, speed, isReflected, isAnimated, isAudioEnabled;
    bool showFrameRate = false;  // -fps
    std::optional<uint32_t> delayMicroseconds;  // -delay: the least time between frames
};

enum class HostParse { Run, Help, UsageError };

struct HostParseResult {
    HostParse outcome = HostParse::Run;
    HostOptions options;
    std::string error;  // for UsageError: what was wrong
};

// The arguments after the program name.
HostParseResult parseHostOptions(const std::vector<std::string>& arguments);

// A window id as hosts write it: hex with 0x, or decimal; never 0.
std::optional<uint32_t> parseWindowId(const std::string& text);

// Where the run draws. `-window-id` first; else the host's window from XSCREENSAVER_WINDOW
// (`environmentWindow`, null when unset), with or without -root; else -root alone: the root
// window; else a window of its own. False when the variable holds no window id.
struct HostTarget {
    RunMode runMode = RunMode::Saver;
    uint32_t previewParent = 0;
};
std::optional<HostTarget> hostTarget(const HostOptions& options, const char* environmentWindow);

// The run's settings with the command line's overrides.
void applyOverrides(const HostOptions& options, Settings& settings);

// The text of --help.
const char* hostUsage();
