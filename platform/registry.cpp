#include "platform/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* rootKey = "HKEY_CURRENT_USER\\";
constexpr const char* storeFolderName = "quillomb";
constexpr const char* storeFileName = "user.reg";
constexpr const char* lockSuffix = ".lock";
constexpr const char* defaultSystemConfigDirs = "/etc/xdg";
constexpr mode_t privateFolderMode = 0700;
constexpr mode_t privateFileMode = 0600;
// The settings take a few hundred bytes; anything far larger is not a store this program wrote.
constexpr off_t maxStoreBytes = 64 * 1024 * 1024;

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

int lockStore(int openFlags, int lockKind) {
    std::string lockPath = registryFilePath() + lockSuffix;
    int fd = open(lockPath.c_str(), openFlags | O_CREAT | O_CLOEXEC, privateFileMode);
    if (fd < 0) return -1;
    while (flock(fd, lockKind) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

// The text of a store file; empty when it is missing or cannot be read as a whole.
std::string readStoreText(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxStoreBytes) {
        text.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        text.resize(done);
    }
    close(fd);
    return text;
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

// Writes `text` to a temporary file beside the store, flushes it and renames it over the store;
// the folder is flushed too so that the rename survives a power cut.
bool replaceStoreFile(const std::string& text) {
    std::string target = registryFilePath();
    std::string temporary = target + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = fchmod(fd, privateFileMode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    written = (close(fd) == 0) && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    int folder = open(storeFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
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
    // Without a lock (a read-only folder) the read is still whole: changes arrive by rename.
    int lockFd = lockStore(O_RDONLY, LOCK_SH);
    RegistryTree tree = RegistryTree::parse(readStoreText(registryFilePath()));
    if (lockFd >= 0) close(lockFd);
    if (tree.hasKey(path)) return RegistryKey(std::move(tree), std::move(path));
    // A user without the key reads it, whole, from the system-wide stores; nobody writes those.
    for (const std::string& systemPath : systemRegistryFilePaths()) {
        RegistryTree system = RegistryTree::parse(readStoreText(systemPath));
        if (system.hasKey(path)) return RegistryKey(std::move(system), std::move(path));
    }
    return std::nullopt;
}

const RegistryValue* RegistryKey::query(const std::string& name) const { return tree_.findValue(path_, name); }

RegistryChange::RegistryChange() {
    if (!makeFolders(storeFolder())) return;
    lockFd_ = lockStore(O_RDWR, LOCK_EX);
    if (isOpen()) tree_ = RegistryTree::parse(readStoreText(registryFilePath()));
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

bool RegistryChange::commit() { return isOpen() && replaceStoreFile(tree_.serialise()); }

}  // namespace platform
