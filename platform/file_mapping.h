#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Whether `path` opens for reading and is a regular file; never waits, even on a FIFO.
bool opensAsRegularFile(const std::string& path);

// A whole file mapped read-only into memory; the bytes stay valid while the object lives.
class FileMapping {
public:
    // Opens `path` for reading, without waiting on a FIFO, and maps it whole; check `isOpen()`.
    explicit FileMapping(const std::string& path);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // True when the file was opened and mapped; false for a missing, empty or non-regular file.
    bool isOpen() const { return open_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    bool open_ = false;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform
