#include "platform/message_box.h"
#include "platform/termination.h"
#include "saver/hosted/frame_rate.h"
#include "saver/hosted/host_options.h"
#include "saver/runtime/frame_pacing.h"
#include "saver/runtime/saver_run.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* programName = "quillomb";
constexpr const char* moduleFileName = "quillomb";  // this program carries the resources too
constexpr int usageExitCode = 2;

int usageError(const std::string& error) {
    std::fprintf(stderr, "%s: %s\n%s", programName, error.c_str(), hostUsage());
    return usageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const HostParseResult parsed = parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.outcome == HostParse::Help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }
    if (parsed.outcome == HostParse::UsageError) return usageError(parsed.error);
    const char* hostWindow = std::getenv("XSCREENSAVER_WINDOW");
    const std::optional<HostTarget> target = hostTarget(parsed.options, hostWindow);
    if (!target) return usageError(std::string("XSCREENSAVER_WINDOW is not a window id: ") + hostWindow);

    // A host may have locked the screen: nobody could answer a box. In a host's window nothing of
    // the run needs putting back (no display mode, no grab), so the host's SIGTERM ends it at once;
    // a run on the root window ends the usual way, which clears what it drew there.
    platform::writeMessagesToStandardError(programName);
    if (target->runMode != RunMode::Direct) platform::endAtOnceOnTerminationSignals();
    const HostOptions& options = parsed.options;
    return runSaver(
        [&options, &target](RuntimeState& state) {
            state.hosted = true;
            state.moduleFileName = moduleFileName;
            state.runMode = target->runMode;
            state.previewParent = target->previewParent;
            applyOverrides(options, state.settingsRecord);
            if (options.delayMicroseconds) setMinimumFrameInterval(*options.delayMicroseconds);
        },
        options.showFrameRate ? drawFrameShowingRate : drawRunFrame);
}
