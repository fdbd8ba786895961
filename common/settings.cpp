#include "common/settings.h"

#include "platform/message_box.h"
#include "platform/registry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr const char* settingsKeyPath = "software\\Zentavo\\Quillomb1.0";
constexpr const char* registryErrorText = "Error accessing to registry. Please reinstall application";
constexpr const char* registryErrorCaption = "ERROR";

using TextBuffer = char[Settings::textSize];

struct TextValue {
    const char* name;
    TextBuffer Settings::*field;
};

struct NumberValue {
    const char* name;
    int32_t Settings::*field;
};

constexpr TextValue textsInReadOrder[] = {
    {"ReflectionTexture", &Settings::ReflectionTexture},
    {"pathToData", &Settings::pathToData},
};
// `resolution` comes last: its query alone decides whether the read succeeded.
constexpr NumberValue numbersInReadOrder[] = {
    {"Speed", &Settings::Speed},           {"RotationType", &Settings::RotationType},
    {"WatchType", &Settings::WatchType},   {"isAnimated", &Settings::isAnimated},
    {"isReflected", &Settings::isReflected}, {"isAudioEnabled", &Settings::isAudioEnabled},
};
constexpr NumberValue lastValueRead = {"resolution", &Settings::resolution};

constexpr TextValue textsInWriteOrder[] = {
    {"pathToData", &Settings::pathToData},
    {"ReflectionTexture", &Settings::ReflectionTexture},
};
constexpr NumberValue numbersInWriteOrder[] = {
    {"RotationType", &Settings::RotationType}, {"WatchType", &Settings::WatchType},
    {"Speed", &Settings::Speed},               {"isAnimated", &Settings::isAnimated},
    {"isReflected", &Settings::isReflected},   {"isAudioEnabled", &Settings::isAudioEnabled},
    {"resolution", &Settings::resolution},
};

void showRegistryError() {
    platform::showMessageBox(registryErrorText, registryErrorCaption, platform::MessageIcon::Error);
}

// Clears `buffer` and copies the value's bytes into it, cut so that a NUL always ends it.
// Returns the number of bytes copied, or -1 when the value is missing.
int queryInto(const platform::RegistryKey& key, const char* name, TextBuffer& buffer) {
    std::memset(buffer, 0, sizeof buffer);
    const platform::RegistryValue* value = key.query(name);
    if (!value) return -1;
    size_t size = std::min(value->bytes.size(), sizeof buffer - 1);
    std::memcpy(buffer, value->bytes.data(), size);
    return static_cast<int>(size);
}

// Decimal text to integer as the C library's atoi reads it: leading blanks, a sign, digits up
// to the first other character; no digits give 0. Out-of-range numbers stop at the limits.
int32_t decimalTextToInt(const char* text) {
    long number = std::strtol(text, nullptr, 10);
    if (number > INT32_MAX) return INT32_MAX;
    if (number < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(number);
}

void readText(const platform::RegistryKey& key, const TextValue& value, Settings& settings) {
    TextBuffer buffer;
    int size = queryInto(key, value.name, buffer);
    TextBuffer& field = settings.*value.field;
    std::memset(field, 0, sizeof field);
    if (size > 0) std::memcpy(field, buffer, static_cast<size_t>(size));
}

bool readNumber(const platform::RegistryKey& key, const NumberValue& value, Settings& settings) {
    TextBuffer buffer;
    bool found = queryInto(key, value.name, buffer) >= 0;
    settings.*value.field = decimalTextToInt(buffer);
    return found;
}

void storeText(platform::RegistryChange& change, const char* name, const char* text) {
    TextBuffer buffer = {};
    size_t length = strnlen(text, sizeof buffer - 1);
    std::memcpy(buffer, text, length);
    platform::RegistryValue value{platform::registryText, {buffer, buffer + length + 1}};
    change.setValue(settingsKeyPath, name, std::move(value));
}

void storeNumber(platform::RegistryChange& change, const char* name, int32_t number) {
    TextBuffer buffer = {};
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(number));
    storeText(change, name, buffer);
}

// Stores the nine values in write order; with `onlyMissing`, values already there are kept.
void storeValues(platform::RegistryChange& change, const Settings& settings, bool onlyMissing) {
    auto wanted = [&](const char* name) { return !onlyMissing || !change.query(settingsKeyPath, name); };
    for (const TextValue& value : textsInWriteOrder) {
        if (wanted(value.name)) storeText(change, value.name, settings.*value.field);
    }
    for (const NumberValue& value : numbersInWriteOrder) {
        if (wanted(value.name)) storeNumber(change, value.name, settings.*value.field);
    }
}

}  // namespace

bool readFromRegistry(Settings& settings) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::open(settingsKeyPath);
    if (!key) {
        showRegistryError();
        return false;
    }
    for (const TextValue& value : textsInReadOrder) readText(*key, value, settings);
    for (const NumberValue& value : numbersInReadOrder) readNumber(*key, value, settings);
    if (!readNumber(*key, lastValueRead, settings)) {
        showRegistryError();
        return false;
    }
    return true;
}

bool writeToRegistry(const Settings& settings) {
    platform::RegistryChange change;
    // Refused while the key has subkeys: the values are then overwritten in place.
    change.deleteKey(settingsKeyPath);
    if (!change.createKey(settingsKeyPath)) {
        showRegistryError();
        return false;
    }
    storeValues(change, settings, false);
    // The whole change reaches the file here; a store that cannot be written is a failure.
    if (!change.commit()) {
        showRegistryError();
        return false;
    }
    return true;
}

bool addMissingToRegistry(const Settings& settings) {
    platform::RegistryChange change;
    if (!change.createKey(settingsKeyPath)) return false;
    storeValues(change, settings, true);
    return change.commit();
}
