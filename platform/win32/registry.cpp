#include "platform/registry.h"

#include <windows.h>

#include <vector>

// The current user's part of the system registry itself (HKEY_CURRENT_USER). Changes take effect
// as they are made; the system keeps them consistent, so commit has nothing left to do.
namespace platform {
namespace {

constexpr const char* rootKey = "HKEY_CURRENT_USER\\";

std::string fullKeyPath(const std::string& keyPath) { return rootKey + keyPath; }

// Every value of an open key, read whole whatever its length.
void readValues(HKEY key, const std::string& path, RegistryTree& tree) {
    DWORD valueCount = 0, longestName = 0, longestData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
        return;
    }
    std::vector<char> name(longestName + 1);
    std::vector<unsigned char> data(longestData);
    for (DWORD i = 0; i < valueCount; ++i) {
        DWORD nameLength = DWORD(name.size()), dataSize = DWORD(data.size()), type = 0;
        if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS) {
            continue;
        }
        tree.setValue(path, std::string(name.data(), nameLength),
                      RegistryValue{type, std::vector<unsigned char>(data.begin(), data.begin() + dataSize)});
    }
}

// One value of the key, or nothing when the key or the value is missing.
bool readValue(const std::string& keyPath, const std::string& name, RegistryValue& value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    bool found = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        value.type = type;
        value.bytes.resize(size);
        found = RegQueryValueExA(key, name.c_str(), nullptr, &type, value.bytes.data(), &size) == ERROR_SUCCESS;
        value.bytes.resize(size);
    }
    RegCloseKey(key);
    return found;
}

}  // namespace

std::string registryFilePath() { return "HKEY_CURRENT_USER"; }

std::optional<RegistryKey> RegistryKey::open(const std::string& keyPath) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegistryTree tree;
    std::string path = fullKeyPath(keyPath);
    tree.createKey(path);
    readValues(key, path, tree);
    RegCloseKey(key);
    return RegistryKey(std::move(tree), std::move(path));
}

const RegistryValue* RegistryKey::query(const std::string& name) const { return tree_.findValue(path_, name); }

// Nothing to lock: the system orders the changes of two programs.
RegistryChange::RegistryChange() : lockFd_(0) {}
RegistryChange::~RegistryChange() = default;

bool RegistryChange::hasKey(const std::string& keyPath) const {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool RegistryChange::createKey(const std::string& keyPath) {
    HKEY key;
    char noClass[] = "";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// The system refuses to delete a key that has subkeys.
bool RegistryChange::deleteKey(const std::string& keyPath) {
    return RegDeleteKeyA(HKEY_CURRENT_USER, keyPath.c_str()) == ERROR_SUCCESS;
}

// The answer is kept in the change's own copy, so the pointer stays valid while the change lives.
const RegistryValue* RegistryChange::query(const std::string& keyPath, const std::string& name) const {
    RegistryValue value;
    if (!readValue(keyPath, name, value)) return nullptr;
    auto& copy = const_cast<RegistryTree&>(tree_);
    const std::string path = fullKeyPath(keyPath);
    copy.createKey(path);
    copy.setValue(path, name, std::move(value));
    return copy.findValue(path, name);
}

bool RegistryChange::setValue(const std::string& keyPath, const std::string& name, RegistryValue value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
    bool stored = RegSetValueExA(key, name.c_str(), 0, value.type, value.bytes.data(), DWORD(value.bytes.size())) ==
                  ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

bool RegistryChange::commit() { return true; }

}  // namespace platform
