/*
 * Fills the platform settings store for tests and points that store at a throwaway config
 * directory. replaceStoredKey queues a key delete, a key create and one value per pair on a single
 * RegistryChange, commits them together, and throws if the commit fails.
 */
#include "tests/support/settings_store.h"

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

platform::RegistryValue storedText(const std::string& text) {
    platform::RegistryValue value{platform::registryText, {text.begin(), text.end()}};
    // The trailing NUL makes "abc" a 4-byte value.
    value.bytes.push_back(0);
    return value;
}

void replaceStoredKey(const std::vector<std::pair<std::string, std::string>>& values, const std::string& keyPath) {
    platform::RegistryChange change;
    change.deleteKey(keyPath);
    change.createKey(keyPath);
    for (const auto& [name, text] : values) change.setValue(keyPath, name, storedText(text));
    if (!change.commit()) throw std::runtime_error("cannot write the settings store");
}

// dir_ is constructed before this body runs, so the exported directory exists. The destructor
// unsets the variable rather than restoring any earlier value.
TempConfigHome::TempConfigHome() { setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1); }

TempConfigHome::~TempConfigHome() { unsetenv("XDG_CONFIG_HOME"); }

}  // namespace testsupport
