#include "platform/resources.h"

#include "platform/file_mapping.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Bounds of the table linked into the running program; absent (null) in programs without one.
extern "C" const unsigned char __start_quillomb_resources[] __attribute__((weak));
extern "C" const unsigned char __stop_quillomb_resources[] __attribute__((weak));

namespace platform {

// The opaque entry handed out is the entry's bytes in its table.
struct ResourceEntry {};

struct ResourceModule {
    std::unique_ptr<FileMapping> file;     // null for the running image
    const unsigned char* table = nullptr;  // null when the file carries no valid table
    size_t tableSize = 0;
};

namespace {

constexpr char sectionName[] = "quillomb_resources";

// Table layout, written by the build (cmake/QuillombResources.cmake): magic, entry count, then
// per entry a NUL-padded type text, the id, and the offset (from the table's start) and size.
constexpr char tableMagic[4] = {'Q', 'R', 'E', 'S'};
constexpr size_t tableHeaderSize = 8;
constexpr size_t typeSize = 32;
constexpr size_t entryId = typeSize;
constexpr size_t entryDataOffset = typeSize + 4;
constexpr size_t entryDataSize = typeSize + 8;
constexpr size_t entrySize = typeSize + 12;

uint32_t readU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool fits(uint64_t offset, uint64_t size, uint64_t limit) { return offset <= limit && size <= limit - offset; }

// A table is valid when every entry's type is terminated and every entry's bytes lie inside it.
bool tableIsValid(const unsigned char* table, size_t size) {
    if (size < tableHeaderSize || std::memcmp(table, tableMagic, sizeof tableMagic) != 0) return false;
    uint64_t count = readU32(table + sizeof tableMagic);
    if (!fits(tableHeaderSize, count * entrySize, size)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* entry = table + tableHeaderSize + i * entrySize;
        if (!std::memchr(entry, '\0', typeSize)) return false;
        if (!fits(readU32(entry + entryDataOffset), readU32(entry + entryDataSize), size)) return false;
    }
    return true;
}

// The contents of the named section of a 64-bit little-endian ELF file held in `file`, or null.
const unsigned char* findElfSection(const unsigned char* file, size_t fileSize, const char* name,
                                    size_t& sectionSize) {
    Elf64_Ehdr header;
    if (fileSize < sizeof header) return nullptr;
    std::memcpy(&header, file, sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum ||
        !fits(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), fileSize)) {
        return nullptr;
    }
    auto section = [&](size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, file + header.e_shoff + index * sizeof s, sizeof s);
        return s;
    };
    Elf64_Shdr names = section(header.e_shstrndx);
    if (names.sh_type == SHT_NOBITS || !fits(names.sh_offset, names.sh_size, fileSize)) return nullptr;
    size_t nameLength = std::strlen(name);
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr s = section(i);
        if (s.sh_type == SHT_NOBITS || !fits(s.sh_offset, s.sh_size, fileSize) ||
            !fits(s.sh_name, nameLength + 1, names.sh_size)) {
            continue;
        }
        if (std::memcmp(file + names.sh_offset + s.sh_name, name, nameLength + 1) == 0) {
            sectionSize = s.sh_size;
            return file + s.sh_offset;
        }
    }
    return nullptr;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string runningProgramDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/'));
}

// The file a bare name stands for: the running program's directory, the current directory,
// then PATH (an empty PATH entry is the current directory). Empty when not found.
std::string findModuleFile(const std::string& fileName) {
    if (fileName.find('/') != std::string::npos) return isRegularFile(fileName) ? fileName : "";
    std::string directories = runningProgramDirectory() + ":.";
    if (const char* path = std::getenv("PATH")) directories += std::string(":") + path;
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        std::string directory = directories.substr(start, end - start);
        std::string candidate = (directory.empty() ? "." : directory) + "/" + fileName;
        if (isRegularFile(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

ResourceModule& runningImage() {
    static ResourceModule image = [] {
        ResourceModule m;
        if (__start_quillomb_resources && +__stop_quillomb_resources > +__start_quillomb_resources) {
            size_t size = static_cast<size_t>(__stop_quillomb_resources - __start_quillomb_resources);
            if (tableIsValid(__start_quillomb_resources, size)) {
                m.table = __start_quillomb_resources;
                m.tableSize = size;
            }
        }
        return m;
    }();
    return image;
}

}  // namespace

ResourceModule* loadResourceModule(const char* fileName) {
    if (!fileName) return nullptr;
    std::string path = findModuleFile(fileName);
    if (path.empty()) return nullptr;
    auto module = std::make_unique<ResourceModule>();
    module->file = std::make_unique<FileMapping>(path);
    const unsigned char* file = module->file->data();
    const size_t fileSize = module->file->size();
    if (!module->file->isOpen() || fileSize < sizeof(Elf64_Ehdr) || std::memcmp(file, ELFMAG, SELFMAG) != 0) {
        return nullptr;
    }
    size_t size = 0;
    const unsigned char* table = findElfSection(file, fileSize, sectionName, size);
    // Another program of the same name is not ours to read: its caller falls back on its image.
    if (!table || !tableIsValid(table, size)) return nullptr;
    module->table = table;
    module->tableSize = size;
    return module.release();
}

const ResourceEntry* findResource(ResourceModule* module, const char* type, uint32_t id) {
    const ResourceModule& m = module ? *module : runningImage();
    if (!m.table || !type) return nullptr;
    uint32_t count = readU32(m.table + sizeof tableMagic);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = m.table + tableHeaderSize + size_t(i) * entrySize;
        if (readU32(entry + entryId) == id && strcasecmp(reinterpret_cast<const char*>(entry), type) == 0) {
            return reinterpret_cast<const ResourceEntry*>(entry);
        }
    }
    return nullptr;
}

ResourceData loadResource(ResourceModule* module, const ResourceEntry* resource) {
    if (!resource) return {};
    const ResourceModule& m = module ? *module : runningImage();
    const auto* entry = reinterpret_cast<const unsigned char*>(resource);
    return {m.table + readU32(entry + entryDataOffset)};
}

const void* lockResource(ResourceData data) { return data.bytes; }

uint32_t resourceSize(ResourceModule*, const ResourceEntry* resource) {
    if (!resource) return 0;
    return readU32(reinterpret_cast<const unsigned char*>(resource) + entryDataSize);
}

bool freeResourceModule(ResourceModule* module) {
    if (!module) return false;
    delete module;
    return true;
}

}  // namespace platform
