#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types, numbered as registry export files write them in "hex(N):".
constexpr uint32_t registryText = 1;      // text stored with its terminating NUL
constexpr uint32_t registryBinary = 3;    // raw bytes
constexpr uint32_t registryNumber32 = 4;  // 32-bit little-endian number

struct RegistryValue {
    uint32_t type = 0;
    std::vector<unsigned char> bytes;
};

// Every key of a store with its values, read from and written to the text of a registry export
// file (REGEDIT4). Key and value names compare without regard to ASCII case and keep the
// spelling they were created with. Key paths are full paths ("HKEY_CURRENT_USER\a\b").
class RegistryTree {
public:
    // Reads as much of `text` as makes sense: lines that cannot be read are skipped, a value
    // that cannot be read is missing, lines outside a readable section belong to no key.
    static RegistryTree parse(std::string_view text);
    std::string serialise() const;

    bool hasKey(std::string_view path) const;
    bool hasSubkeys(std::string_view path) const;
    // Creates the key and any missing parents; true also when it already exists.
    bool createKey(std::string_view path);
    // Removes the key with its values; refused when it is missing or has subkeys.
    bool deleteKey(std::string_view path);
    // Null when the key or the value is missing.
    const RegistryValue* findValue(std::string_view path, std::string_view name) const;
    // Refused when the key is missing or the name cannot be written to the file.
    bool setValue(std::string_view path, std::string_view name, RegistryValue value);

private:
    struct NamedValue {
        std::string name;
        RegistryValue value;
    };
    struct Key {
        std::string path;
        std::vector<NamedValue> values;                // in the order they were first set
        std::map<std::string, size_t> valueIndex;  // lower-case name → position in values
    };

    Key* findKey(std::string_view path);
    const Key* findKey(std::string_view path) const;

    std::map<std::string, Key> keys_;  // by lower-case path
};

}  // namespace platform
