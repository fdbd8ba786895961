#pragma once

#include "platform/registry_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The current user's settings store: one registry export file,
// ${XDG_CONFIG_HOME:-$HOME/.config}/quillomb/user.reg. Key paths below are relative to
// HKEY_CURRENT_USER ("software\Zentavo\Quillomb1.0") and compare without regard to case.
// A store file that cannot be read whole counts as an empty store for reading, and is never
// replaced by a change.
std::string registryFilePath();

// The system-wide stores, read only: quillomb/user.reg under each folder of XDG_CONFIG_DIRS
// (default /etc/xdg), in that order; relative folders are skipped.
std::vector<std::string> systemRegistryFilePaths();

// The values of one key as they were when it was opened; reading takes the shared lock, or
// goes on without it after a second.
class RegistryKey {
public:
    // The key of the user's store; where that has none, the key of the first system-wide store
    // that has it, whole. Empty when no store has the key.
    static std::optional<RegistryKey> open(const std::string& keyPath);
    // Null when the key has no such value.
    const RegistryValue* query(const std::string& name) const;

private:
    RegistryKey(RegistryTree tree, std::string path) : tree_(std::move(tree)), path_(std::move(path)) {}
    RegistryTree tree_;
    std::string path_;
};

// What a store file was when it was read, to tell whether someone has written it since.
struct StoreStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
};

inline bool operator==(const StoreStamp& a, const StoreStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

inline bool operator!=(const StoreStamp& a, const StoreStamp& b) { return !(a == b); }

// One change of the store. Holds the exclusive lock from construction to destruction, so
// changes of two programs never interleave; `commit` writes a temporary file, flushes it and
// renames it over the store, so readers see the store either before or after the whole change.
// Nothing reaches the file without `commit`, and it writes nothing when another program has
// written the store since the change read it, or when the store would grow past what a reader
// takes.
class RegistryChange {
public:
    RegistryChange();
    ~RegistryChange();
    RegistryChange(const RegistryChange&) = delete;
    RegistryChange& operator=(const RegistryChange&) = delete;

    // False when the store's folder or lock cannot be had, or the store exists but cannot be
    // read whole; every operation then fails.
    bool isOpen() const { return lockFd_ >= 0; }
    // Why the change is not open, or why its commit failed, for a person to read.
    const std::string& problem() const { return problem_; }
    bool hasKey(const std::string& keyPath) const;
    // Creates the key with any missing parents; true also when it exists.
    bool createKey(const std::string& keyPath);
    // Refused when the key is missing or has subkeys.
    bool deleteKey(const std::string& keyPath);
    const RegistryValue* query(const std::string& keyPath, const std::string& name) const;
    // Refused when the key does not exist.
    bool setValue(const std::string& keyPath, const std::string& name, RegistryValue value);
    bool commit();

private:
    int lockFd_ = -1;
    StoreStamp readStamp_;
    RegistryTree tree_;
    std::string problem_;
};

}  // namespace platform
