#include "settings/dialog_resources.h"

#include <cstddef>

// Made at build time from settings/*.ui and the generated icon pictures.
namespace embedded {
extern const unsigned char settingsDialogUi[];
extern const std::size_t settingsDialogUiSize;
extern const unsigned char aboutDialogUi[];
extern const std::size_t aboutDialogUiSize;
extern const unsigned char programIcon32[];
extern const std::size_t programIcon32Size;
extern const unsigned char programIcon16[];
extern const std::size_t programIcon16Size;
}  // namespace embedded

namespace {

std::string text(const unsigned char* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

const std::string& settingsDialogDescription() {
    static const std::string description = text(embedded::settingsDialogUi, embedded::settingsDialogUiSize);
    return description;
}

const std::string& aboutDialogDescription() {
    static const std::string description = text(embedded::aboutDialogUi, embedded::aboutDialogUiSize);
    return description;
}

const std::vector<platform::PngImage>& programIcon() {
    static const std::vector<platform::PngImage> sizes = {
        {embedded::programIcon32, embedded::programIcon32Size},
        {embedded::programIcon16, embedded::programIcon16Size},
    };
    return sizes;
}
