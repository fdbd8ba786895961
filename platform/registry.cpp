#include "platform/registry.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* rootKey = "HKEY_CURRENT_USER\\";
constexpr const char* storeFolderName = "quillomb";
constexpr const char* storeFileName = "user.reg";
constexpr const char* lockSuffix = ".lock";
constexpr const char* temporaryMark = ".saving-";  // no name a user would give a copy of the store
constexpr const char* temporaryPattern = "XXXXXX";  // mkostemp's
constexpr const char* defaultSystemConfigDirs = "/etc/xdg";
constexpr mode_t privateFolderMode = 0700;
constexpr mode_t privateFileMode = 0600;
// The settings take a few hundred bytes; anything far larger is not a store this program wrote.
constexpr size_t maxStoreBytes = 64 * 1024 * 1024;
constexpr size_t readChunkBytes = 64 * 1024;
constexpr int readAttempts = 3;
// A reader never waits long for a writer: the file is replaced by rename, so it is always whole.
constexpr std::chrono::milliseconds readerLockWait{1000};
constexpr std::chrono::milliseconds writerLockWait{10000};
constexpr std::chrono::milliseconds lockPollStep{10};

enum class StoreState { Whole, Missing, Unreadable };

struct StoreText {
    StoreState state;
    std::string text;
    std::string why;  // for Unreadable
    StoreStamp stamp;  // of the file as read; empty when Missing
};

std::string fullKeyPath(const std::string& keyPath) { return rootKey + keyPath; }

std::string configHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;  // a relative value is to be ignored
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/";
    }
    return std::string(home) + "/.config";
}

std::string storeFolder() { return configHome() + "/" + storeFolderName; }

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), privateFolderMode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Takes the lock on the file beside the store, waiting at most `wait`: -1 when the lock file
// cannot be had, is not a regular file (opened without blocking, so a FIFO cannot hold the run),
// or the lock does not come in time.
int lockStore(int openFlags, int lockKind, std::chrono::milliseconds wait) {
    std::string lockPath = registryFilePath() + lockSuffix;
    int fd = open(lockPath.c_str(), openFlags | O_CREAT | O_CLOEXEC | O_NONBLOCK, privateFileMode);
    if (fd < 0) return -1;
    struct stat info {};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool locked = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (locked && flock(fd, lockKind | LOCK_NB) != 0) {
        locked = (errno == EWOULDBLOCK || errno == EINTR) && std::chrono::steady_clock::now() < deadline;
        if (locked) std::this_thread::sleep_for(lockPollStep);
    }
    if (!locked) close(fd);
    return locked ? fd : -1;
}

std::string sizeLimitText() { return std::to_string(maxStoreBytes >> 20) + " MiB"; }

// The store file read to its end, `maxStoreBytes` at most; false with the reason in `why`.
bool readToEnd(int fd, std::string& text, std::string& why) {
    text.clear();
    char chunk[readChunkBytes];
    for (;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        if (text.size() + static_cast<size_t>(n) > maxStoreBytes) {
            why = "it is larger than " + sizeLimitText();
            return false;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
}

StoreStamp stampOf(const struct stat& info) {
    return StoreStamp{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// The stamp of the file at `path` now; empty when there is none.
StoreStamp currentStamp(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? stampOf(info) : StoreStamp{};
}

// A store's text as one whole file: read again when it changed meanwhile (someone writing it
// in place instead of by rename). Missing is no failure; anything that keeps the file from
// being read whole is, with its reason.
StoreText readStore(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {errno == ENOENT ? StoreState::Missing : StoreState::Unreadable, {}, std::strerror(errno), {}};
    StoreText store{StoreState::Unreadable, {}, "it kept changing while it was read", {}};
    for (int attempt = 0; attempt < readAttempts; ++attempt) {
        struct stat before {}, after {};
        if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
            store.why = "it is not a regular file";
            break;
        }
        if (!readToEnd(fd, store.text, store.why)) break;
        if (fstat(fd, &after) == 0 && stampOf(before) == stampOf(after) && store.text.size() == size_t(after.st_size)) {
            store.state = StoreState::Whole;
            store.stamp = stampOf(after);
            break;
        }
    }
    close(fd);
    if (store.state != StoreState::Whole) store.text.clear();
    return store;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A writer killed between making its temporary file and the rename leaves the file behind.
// Under the exclusive lock no other save is under way, so every such file is stale.
void removeStaleTemporaries() {
    const std::string prefix = storeFileName + std::string(temporaryMark);
    const size_t temporaryNameLength = prefix.size() + std::string(temporaryPattern).size();
    DIR* folder = opendir(storeFolder().c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() == temporaryNameLength && name.compare(0, prefix.size(), prefix) == 0) {
            unlinkat(dirfd(folder), entry->d_name, 0);
        }
    }
    closedir(folder);
}

std::string systemError() { return std::strerror(errno); }

// Writes `text` to a temporary file beside the store, flushes it and renames it over the store;
// the folder is flushed too so that the rename survives a power cut. Called under the lock.
// Refused, with the reason, when the text is more than a reader takes, or when the store is no
// longer the file `read` (another program wrote it in place, without the lock, since then).
std::string replaceStoreFile(const std::string& text, const StoreStamp& read) {
    if (text.size() > maxStoreBytes) return "it would be larger than " + sizeLimitText();
    removeStaleTemporaries();
    std::string target = registryFilePath();
    std::string temporary = target + temporaryMark + temporaryPattern;
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return systemError();
    bool written = fchmod(fd, privateFileMode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    std::string why = written ? "" : systemError();
    if (close(fd) != 0 && why.empty()) why = systemError();
    if (why.empty() && currentStamp(target) != read) why = "another program changed it meanwhile";
    if (why.empty() && rename(temporary.c_str(), target.c_str()) != 0) why = systemError();
    if (!why.empty()) {
        unlink(temporary.c_str());
        return why;
    }
    int folder = open(storeFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return "";
}

}  // namespace

std::string registryFilePath() { return storeFolder() + "/" + storeFileName; }

std::vector<std::string> systemRegistryFilePaths() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    const std::string list = (dirs && dirs[0]) ? dirs : defaultSystemConfigDirs;
    std::vector<std::string> paths;
    for (size_t start = 0; start <= list.size();) {
        size_t end = std::min(list.find(':', start), list.size());
        std::string dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') paths.push_back(dir + "/" + storeFolderName + "/" + storeFileName);
        start = end + 1;
    }
    return paths;
}

std::optional<RegistryKey> RegistryKey::open(const std::string& keyPath) {
    std::string path = fullKeyPath(keyPath);
    // Without the lock (a read-only folder, a writer taking long) the read is still of a whole
    // file: changes arrive by rename.
    int lockFd = lockStore(O_RDONLY, LOCK_SH, readerLockWait);
    RegistryTree tree = RegistryTree::parse(readStore(registryFilePath()).text);
    if (lockFd >= 0) close(lockFd);
    if (tree.hasKey(path)) return RegistryKey(std::move(tree), std::move(path));
    // A user without the key reads it, whole, from the system-wide stores; nobody writes those.
    for (const std::string& systemPath : systemRegistryFilePaths()) {
        RegistryTree system = RegistryTree::parse(readStore(systemPath).text);
        if (system.hasKey(path)) return RegistryKey(std::move(system), std::move(path));
    }
    return std::nullopt;
}

const RegistryValue* RegistryKey::query(const std::string& name) const { return tree_.findValue(path_, name); }

RegistryChange::RegistryChange() {
    if (!makeFolders(storeFolder())) {
        problem_ = "its folder cannot be made: " + std::string(std::strerror(errno));
        return;
    }
    int lockFd = lockStore(O_RDWR, LOCK_EX, writerLockWait);
    if (lockFd < 0) {
        problem_ = "its lock file " + registryFilePath() + lockSuffix + " cannot be locked";
        return;
    }
    // A change replaces the whole file: one not read whole would lose what could not be read.
    StoreText store = readStore(registryFilePath());
    if (store.state == StoreState::Unreadable) {
        close(lockFd);
        problem_ = "it cannot be read whole: " + store.why;
        return;
    }
    lockFd_ = lockFd;
    readStamp_ = store.stamp;
    tree_ = RegistryTree::parse(store.text);
}

RegistryChange::~RegistryChange() {
    if (isOpen()) close(lockFd_);
}

bool RegistryChange::hasKey(const std::string& keyPath) const {
    return isOpen() && tree_.hasKey(fullKeyPath(keyPath));
}

bool RegistryChange::createKey(const std::string& keyPath) {
    return isOpen() && tree_.createKey(fullKeyPath(keyPath));
}

bool RegistryChange::deleteKey(const std::string& keyPath) {
    return isOpen() && tree_.deleteKey(fullKeyPath(keyPath));
}

const RegistryValue* RegistryChange::query(const std::string& keyPath, const std::string& name) const {
    return isOpen() ? tree_.findValue(fullKeyPath(keyPath), name) : nullptr;
}

bool RegistryChange::setValue(const std::string& keyPath, const std::string& name, RegistryValue value) {
    return isOpen() && tree_.setValue(fullKeyPath(keyPath), name, std::move(value));
}

bool RegistryChange::commit() {
    if (!isOpen()) return false;
    const std::string why = replaceStoreFile(tree_.serialise(), readStamp_);
    if (why.empty()) {
        readStamp_ = currentStamp(registryFilePath());  // a second commit replaces this one's file
        return true;
    }
    problem_ = "it cannot be written: " + why;
    return false;
}

}  // namespace platform
