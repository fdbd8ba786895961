#pragma once

#include "platform/registry.h"
#include "tests/support/process.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

constexpr const char* settingsKeyPath = "software\\Zentavo\\Quillomb1.0";

// A text value as the programs store it: its bytes and a NUL.
platform::RegistryValue storedText(const std::string& text);

// Replaces the key in the current store with these (name, text) values.
void replaceStoredKey(const std::vector<std::pair<std::string, std::string>>& values,
                      const std::string& keyPath = settingsKeyPath);

// A fresh XDG_CONFIG_HOME for this process, and so for the store, while the object lives.
class TempConfigHome {
public:
    TempConfigHome();
    ~TempConfigHome();
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace testsupport
