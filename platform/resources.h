#pragma once

#include <cstdint>

// Resources carried inside a program file: a table of (type text, id) → bytes that the build
// places in the ELF section `quillomb_resources`. Bytes are used in place, never copied.
namespace platform {

struct ResourceModule;  // a program file mapped to reach its resources
struct ResourceEntry;   // one resource in a module's table

// What loadResource hands to lockResource.
struct ResourceData {
    const void* bytes = nullptr;
};

// Opens a program file as a resource module. A bare file name is searched for in the running
// program's directory, then the current directory, then each directory of PATH; a name with a
// '/' is used as it stands. The first file found decides: null when none is found, or it is not
// a readable ELF file with a whole resource table (an unrelated program of the same name).
ResourceModule* loadResourceModule(const char* fileName);

// The resource of `type` (compared ignoring case) and `id`, or null. A null module means the
// running program's own image.
const ResourceEntry* findResource(ResourceModule* module, const char* type, uint32_t id);

ResourceData loadResource(ResourceModule* module, const ResourceEntry* resource);

// The resource's bytes, valid until its module is freed; null for an empty ResourceData.
const void* lockResource(ResourceData data);

// Size in bytes of the resource; 0 for null.
uint32_t resourceSize(ResourceModule* module, const ResourceEntry* resource);

// Unmaps the module; false for null.
bool freeResourceModule(ResourceModule* module);

}  // namespace platform
