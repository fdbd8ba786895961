#include "settings/dialog_resources.h"

#include <cstddef>

// The icon pictures, built into the program at build time on both systems.
namespace embedded {
extern const unsigned char programIcon32[];
extern const std::size_t programIcon32Size;
extern const unsigned char programIcon16[];
extern const std::size_t programIcon16Size;
}  // namespace embedded

const std::vector<platform::PngImage>& programIcon() {
    static const std::vector<platform::PngImage> sizes = {
        {embedded::programIcon32, embedded::programIcon32Size},
        {embedded::programIcon16, embedded::programIcon16Size},
    };
    return sizes;
}
