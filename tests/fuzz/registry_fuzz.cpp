// Reads arbitrary bytes as a settings store file. Whatever was read must write back to a file
// that reads as the same store: serialising twice gives the same text.
#include "platform/registry_format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string first = platform::RegistryTree::parse(text).serialise();
    std::string second = platform::RegistryTree::parse(first).serialise();
    if (first != second) __builtin_trap();
    return 0;
}
