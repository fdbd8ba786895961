#include "platform/file_mapping.h"

#include <windows.h>

namespace platform {

// A disk file only: a pipe or a device is no data file to read.
bool opensAsRegularFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return regular;
}

// Opened shared for reading; the view keeps its own reference to the file and the mapping, so
// both handles close at once.
FileMapping::FileMapping(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER fileSize{};
    // An empty file cannot be mapped; a file larger than the address space is not one to read whole.
    if (GetFileSizeEx(file, &fileSize) && fileSize.QuadPart > 0 && uint64_t(fileSize.QuadPart) <= SIZE_MAX) {
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping) {
            void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
            if (view) {
                data_ = static_cast<const uint8_t*>(view);
                size_ = size_t(fileSize.QuadPart);
                open_ = true;
            }
            CloseHandle(mapping);
        }
    }
    CloseHandle(file);
}

FileMapping::~FileMapping() {
    if (data_) UnmapViewOfFile(data_);
}

}  // namespace platform
