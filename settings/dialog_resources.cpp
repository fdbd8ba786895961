/*
 * Gives the two dialog descriptions as strings made from byte arrays linked into the program.
 */
#include "settings/dialog_resources.h"

#include <cstddef>

// Made at build time from settings/*.ui.
namespace embedded {
extern const unsigned char settingsDialogUi[];
extern const std::size_t settingsDialogUiSize;
extern const unsigned char aboutDialogUi[];
extern const std::size_t aboutDialogUiSize;
}  // namespace embedded

namespace {

// Copies exactly size bytes, so no terminator is needed and any zero bytes inside are kept.
std::string text(const unsigned char* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

const std::string& settingsDialogDescription() {
    // Made on the first call; every later call returns the same string, valid to the program's
    // end.
    static const std::string description = text(embedded::settingsDialogUi, embedded::settingsDialogUiSize);
    return description;
}

const std::string& aboutDialogDescription() {
    static const std::string description = text(embedded::aboutDialogUi, embedded::aboutDialogUiSize);
    return description;
}
