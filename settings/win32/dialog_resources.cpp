#include "settings/dialog_resources.h"

#include <cstddef>

// The dialog templates are resources of the program (settings.rc), named by their ids; the icon
// pictures are built into it at build time.
namespace embedded {
extern const unsigned char programIcon32[];
extern const std::size_t programIcon32Size;
extern const unsigned char programIcon16[];
extern const std::size_t programIcon16Size;
}  // namespace embedded

const std::string& settingsDialogDescription() {
    static const std::string description = "#102";
    return description;
}

const std::string& aboutDialogDescription() {
    static const std::string description = "#130";
    return description;
}

const std::vector<platform::PngImage>& programIcon() {
    static const std::vector<platform::PngImage> sizes = {
        {embedded::programIcon32, embedded::programIcon32Size},
        {embedded::programIcon16, embedded::programIcon16Size},
    };
    return sizes;
}
