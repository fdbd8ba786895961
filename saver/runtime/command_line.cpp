/*
 * Picks the run mode from the single character after the first "/" or "-", ignoring case. For "p"
 * it also reads the preview parent from the first run of decimal digits after it.
 */
#include "saver/runtime/command_line.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits up to the first other character; stops short of overflowing the window number.
uint32_t readWindowNumber(const char* digits) {
    uint32_t number = 0;
    for (; isDigit(*digits); ++digits) {
        uint32_t digit = static_cast<uint32_t>(*digits - '0');
        // This stops before overflow: at 429496729 with digit 6, (4294967295 - 6) / 10 is
        // 429496728, so the 429496729 read so far is kept.
        if (number > (UINT32_MAX - digit) / 10) break;
        number = number * 10 + digit;
    }
    return number;
}

}  // namespace

RunMode parseCommandLine(const char* commandLine, uint32_t& previewParent) {
    previewParent = 0;
    const char* switchCharacter = std::strpbrk(commandLine, "/-");
    if (!switchCharacter) return RunMode::Configure;
    switch (std::tolower(static_cast<unsigned char>(switchCharacter[1]))) {
        case 'c':
            return RunMode::Configure;
        case 't':
            return RunMode::Direct;
        case 'p': {
            const char* digits = switchCharacter + 2;
            while (*digits && !isDigit(*digits)) ++digits;
            previewParent = readWindowNumber(digits);
            return RunMode::Preview;
        }
        // Any other letter, or text that ends right after the switch, means Saver.
        default:
            return RunMode::Saver;
    }
}
