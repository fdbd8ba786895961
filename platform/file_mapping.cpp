#include "platform/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

}  // namespace

bool opensAsRegularFile(const std::string& path) {
    int fd = openForReading(path);
    if (fd < 0) return false;
    struct stat info = {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

FileMapping::FileMapping(const std::string& path) {
    int fd = openForReading(path);
    if (fd < 0) {
        return;
    }
    struct stat info = {};
    // Only regular files map as a whole; a directory or a device is not a file to read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        size_ = static_cast<size_t>(info.st_size);
        // An empty file cannot be mapped, as with the mapping services of other systems.
        void* mapped = size_ > 0 ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
        if (mapped != MAP_FAILED) {
            data_ = static_cast<const uint8_t*>(mapped);
            open_ = true;
        }
    }
    ::close(fd);  // the mapping keeps its own reference to the file
    if (!open_) {
        size_ = 0;
    }
}

FileMapping::~FileMapping() {
    if (data_) {
        munmap(const_cast<uint8_t*>(data_), size_);
    }
}

}  // namespace platform
