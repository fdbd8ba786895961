/*
 * Turns a host's argument list into run options: each argument is matched by name, with one or two
 * dashes stripped, against a table whose entries say whether a value follows and how it is stored.
 * Parsing stops at the first -help or at the first error, which comes back as text. hostTarget
 * then picks where to draw from the options and the environment. applyOverrides copies only the
 * options that were given onto the stored settings and leaves the rest as read.
 */
#include "saver/hosted/host_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

namespace {

// The ranges that parseNumber enforces: speed 0 to 10, and delay up to ten seconds in
// microseconds.
constexpr int32_t slowestSpeed = 0, fastestSpeed = 10;  // the settings dialog's slider
constexpr uint32_t longestDelayMicroseconds = 10'000'000;

struct NamedValue {
    const char* name;
    int32_t value;
};

constexpr NamedValue watchNames[] = {{"varnholt", 0}, {"quessant", 1}};
// The motion list's own names, "wobble" too for those who spell it so.
constexpr NamedValue motionNames[] = {
    {"none", 0}, {"spin", 1}, {"tumble", 2}, {"see-saw", 3}, {"wooble", 4}, {"wobble", 4},
};

// A whole decimal number in [low, high]; nothing else.
std::optional<long> parseNumber(const std::string& text, long low, long high) {
    // The first character must be a digit, which refuses signs and the leading blanks that strtol
    // would skip: "+5" and " 5" fail, while "05" gives 5.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // errno catches overflow of long and *end catches trailing text such as "5x"; the range check
    // then turns "11" away for speed.
    if (errno != 0 || *end != '\0' || number < low || number > high) return std::nullopt;
    return number;
}

template <size_t N>
std::optional<int32_t> lookUp(const NamedValue (&names)[N], const std::string& text) {
    // The match is exact and case-sensitive; several names may share one value, as wobble and
    // wooble do.
    for (const NamedValue& named : names) {
        if (text == named.name) return named.value;
    }
    return std::nullopt;
}

// One option: its name without dashes, whether a value follows it, and what it sets (false:
// the value is not one the option takes).
struct OptionEntry {
    const char* name;
    bool takesValue;
    bool (*apply)(HostOptions& options, const std::string& value);
};

bool setFlag(std::optional<int32_t>& field, int32_t value) {
    field = value;
    return true;
}

bool setIfValid(std::optional<int32_t>& field, std::optional<int32_t> value) {
    // A rejected value leaves the field as it was and reports false, which the parser turns into a
    // usage error.
    if (value) field = value;
    return value.has_value();
}

// Entries are looked up by exact name, and an option given twice keeps the later value; options
// without a value receive an empty string.
const OptionEntry optionTable[] = {
    {"window-id", true, [](HostOptions& o, const std::string& v) { return (o.windowId = parseWindowId(v)).has_value(); }},
    {"root", false, [](HostOptions& o, const std::string&) { return o.root = true; }},
    {"watch", true, [](HostOptions& o, const std::string& v) { return setIfValid(o.watchType, lookUp(watchNames, v)); }},
    {"motion", true, [](HostOptions& o, const std::string& v) { return setIfValid(o.rotationType, lookUp(motionNames, v)); }},
    {"speed", true, [](HostOptions& o, const std::string& v) {
         // A value that fails parseNumber becomes an empty optional, which setIfValid refuses.
         auto speed = parseNumber(v, slowestSpeed, fastestSpeed);
         return setIfValid(o.speed, speed ? std::optional<int32_t>(int32_t(*speed)) : std::nullopt);
     }},
    {"reflect", false, [](HostOptions& o, const std::string&) { return setFlag(o.isReflected, 1); }},
    {"no-reflect", false, [](HostOptions& o, const std::string&) { return setFlag(o.isReflected, 0); }},
    {"gears", false, [](HostOptions& o, const std::string&) { return setFlag(o.isAnimated, 1); }},
    {"no-gears", false, [](HostOptions& o, const std::string&) { return setFlag(o.isAnimated, 0); }},
    {"sound", false, [](HostOptions& o, const std::string&) { return setFlag(o.isAudioEnabled, 1); }},
    {"no-sound", false, [](HostOptions& o, const std::string&) { return setFlag(o.isAudioEnabled, 0); }},
    {"fps", false, [](HostOptions& o, const std::string&) { return o.showFrameRate = true; }},
    {"delay", true, [](HostOptions& o, const std::string& v) {
         // The accepted range is 0 to 10'000'000, so the number fits uint32_t unchanged.
         auto delay = parseNumber(v, 0, longestDelayMicroseconds);
         if (delay) o.delayMicroseconds = uint32_t(*delay);
         return delay.has_value();
     }},
    // The hosts' common options that have no meaning here.
    {"visual", true, [](HostOptions&, const std::string&) { return true; }},
    {"install", false, [](HostOptions&, const std::string&) { return true; }},
};

// The option name without its one or two dashes; empty for an argument that is no option.
std::string optionName(const std::string& argument) {
    // A lone "-" and any argument not starting with a dash give an empty name, which no entry
    // matches; a lone "--" gives an empty name too.
    if (argument.size() < 2 || argument[0] != '-') return {};
    return argument.substr(argument[1] == '-' ? 2 : 1);
}

const OptionEntry* findOption(const std::string& name) {
    for (const OptionEntry& entry : optionTable) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

HostParseResult usageError(std::string error) {
    HostParseResult result;
    result.outcome = HostParse::UsageError;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::optional<uint32_t> parseWindowId(const std::string& text) {
    // The prefix counts only when at least one character follows it, so "0x" alone falls to the
    // decimal check and fails on the x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    unsigned long long id = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    // Zero is never a window, and ids above 32 bits or too large for strtoull (errno set) are
    // refused; "0x2a" and "42" both give 42.
    if (errno != 0 || id == 0 || id > UINT32_MAX) return std::nullopt;
    return uint32_t(id);
}

HostParseResult parseHostOptions(const std::vector<std::string>& arguments) {
    HostParseResult result;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const std::string name = optionName(*argument);
        // -help wins over anything after it, but an error in an earlier argument has already ended
        // the parse.
        if (name == "help") {
            result.outcome = HostParse::Help;
            return result;
        }
        const OptionEntry* entry = findOption(name);
        if (!entry) return usageError("unknown option " + *argument);
        std::string value;
        if (entry->takesValue) {
            // The next argument is always taken as the value, even when it looks like an option:
            // "-speed -fps" fails as a bad speed.
            if (std::next(argument) == arguments.end()) return usageError(*argument + " needs a value");
            value = *++argument;
        }
        if (!entry->apply(result.options, value)) return usageError("bad value for " + name + ": " + value);
    }
    return result;
}

std::optional<HostTarget> hostTarget(const HostOptions& options, const char* environmentWindow) {
    // With XSCREENSAVER_WINDOW=0x2a and -root, the result is Preview into window 42; an unreadable
    // variable gives no target even when -root is given.
    if (options.windowId) return HostTarget{RunMode::Preview, *options.windowId};
    if (environmentWindow) {
        std::optional<uint32_t> window = parseWindowId(environmentWindow);
        if (!window) return std::nullopt;
        return HostTarget{RunMode::Preview, *window};
    }
    if (options.root) return HostTarget{RunMode::Direct, 0};
    return HostTarget{RunMode::Saver, 0};
}

void applyOverrides(const HostOptions& options, Settings& settings) {
    // Each given option is paired by reference with its settings field; a missing option leaves
    // that field as the stored settings had it.
    const std::pair<const std::optional<int32_t>&, int32_t&> overrides[] = {
        {options.watchType, settings.WatchType},     {options.rotationType, settings.RotationType},
        {options.speed, settings.Speed},             {options.isReflected, settings.isReflected},
        {options.isAnimated, settings.isAnimated},   {options.isAudioEnabled, settings.isAudioEnabled},
    };
    for (const auto& [value, field] : overrides) {
        if (value) field = *value;
    }
}

const char* hostUsage() {
    // The limits printed here repeat slowestSpeed, fastestSpeed, longestDelayMicroseconds and the
    // five-second report period as literals; they are not derived from those constants.
    return "usage: quillomb [options]\n"
           "Draws the Quillomb watch for a screensaver host (XScreenSaver, mate-screensaver, xsecurelock).\n"
           "Every option may be written with one dash or two.\n"
           "\n"
           "Where to draw:\n"
           "  -window-id ID         into the window ID (hex 0x... or decimal)\n"
           "  -root                 into the window in XSCREENSAVER_WINDOW, else the root window\n"
           "  (none)                the window in XSCREENSAVER_WINDOW, else a window of its own\n"
           "\n"
           "For this run only (the stored settings stay as they are):\n"
           "  -watch NAME           varnholt or quessant\n"
           "  -motion NAME          none, spin, tumble, see-saw or wooble (wobble)\n"
           "  -speed N              speed of the motion, 0 to 10\n"
           "  -reflect, -no-reflect reflection on the polished parts\n"
           "  -gears, -no-gears     turning gears\n"
           "  -sound, -no-sound     the ticking sound\n"
           "\n"
           "Common options of display programs:\n"
           "  -fps                  write the frame rate to standard error every 5 seconds\n"
           "  -delay N              at least N microseconds between frames (0 to 10000000)\n"
           "  -visual V, -install   accepted and ignored\n"
           "  -help                 this text\n";
}
