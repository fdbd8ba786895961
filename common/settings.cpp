#include "common/settings.h"

#include "platform/message_box.h"
#include "platform/registry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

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

// A text whose characters up to its NUL do not fit the record's 255.
bool isTooLongForRecord(const platform::RegistryValue& value) {
    const char* bytes = reinterpret_cast<const char*>(value.bytes.data());
    return strnlen(bytes, value.bytes.size()) >= sizeof(TextBuffer);
}

// The stored text that the record holds only the start of, as the read left it; none when the
// stored text fits or the record holds something else, a text the user chose.
std::optional<platform::RegistryValue> longTextToKeep(const platform::RegistryChange& change, const char* name,
                                                      const TextBuffer& field) {
    const platform::RegistryValue* stored = change.query(settingsKeyPath, name);
    if (!stored || !isTooLongForRecord(*stored)) return std::nullopt;
    const size_t readLength = sizeof(TextBuffer) - 1;
    if (field[readLength] != '\0' || std::memcmp(field, stored->bytes.data(), readLength) != 0) return std::nullopt;
    return *stored;
}

// Stores the nine values in write order; with `onlyMissing`, values already there are kept.
// True when any value was stored.
bool storeValues(platform::RegistryChange& change, const Settings& settings, bool onlyMissing) {
    bool stored = false;
    auto wanted = [&](const char* name) {
        const bool store = !onlyMissing || !change.query(settingsKeyPath, name);
        stored = stored || store;
        return store;
    };
    for (const TextValue& value : textsInWriteOrder) {
        if (wanted(value.name)) storeText(change, value.name, settings.*value.field);
    }
    for (const NumberValue& value : numbersInWriteOrder) {
        if (wanted(value.name)) storeNumber(change, value.name, settings.*value.field);
    }
    return stored;
}

// One replacement of the key. The change, and the store's lock with it, ends before the caller
// shows any message: a person reading a message box must never hold up another program's read.
bool replaceSettingsKey(const Settings& settings) {
    platform::RegistryChange change;
    // Texts too long for the record go back as they were stored, unless the record's differs.
    std::vector<std::pair<const char*, platform::RegistryValue>> keptTexts;
    for (const TextValue& value : textsInWriteOrder) {
        if (auto kept = longTextToKeep(change, value.name, settings.*value.field)) keptTexts.emplace_back(value.name, *kept);
    }
    // Refused while the key has subkeys: the values are then overwritten in place.
    change.deleteKey(settingsKeyPath);
    if (!change.createKey(settingsKeyPath)) return false;
    storeValues(change, settings, false);
    for (auto& [name, stored] : keptTexts) change.setValue(settingsKeyPath, name, std::move(stored));
    // The whole change reaches the file here; a store that cannot be written is a failure.
    return change.commit();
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
    if (replaceSettingsKey(settings)) return true;
    showRegistryError();
    return false;
}

bool addMissingToRegistry(const Settings& settings, std::string& problem) {
    platform::RegistryChange change;
    if (change.createKey(settingsKeyPath)) {
        // A store that lacks nothing is left alone: a reinstall then needs no free space either.
        if (!storeValues(change, settings, true) || change.commit()) return true;
    }
    problem = change.problem();
    return false;
}

std::vector<std::string> textsTooLongForRecord() {
    std::vector<std::string> names;
    std::optional<platform::RegistryKey> key = platform::RegistryKey::open(settingsKeyPath);
    for (const TextValue& value : textsInReadOrder) {
        const platform::RegistryValue* stored = key ? key->query(value.name) : nullptr;
        if (stored && isTooLongForRecord(*stored)) names.push_back(value.name);
    }
    return names;
}
