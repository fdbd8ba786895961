#include "platform/resources.h"

#include <windows.h>

// The system's own resources: a module handle stands for ResourceModule, a resource handle for
// ResourceEntry, and the loaded resource's handle travels in ResourceData.
namespace platform {
namespace {

HMODULE moduleHandle(ResourceModule* module) { return reinterpret_cast<HMODULE>(module); }
HRSRC resourceHandle(const ResourceEntry* resource) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(resource));
}

}  // namespace

// The system's library search: the program's folder first, then the system folders and PATH.
ResourceModule* loadResourceModule(const char* fileName) {
    return reinterpret_cast<ResourceModule*>(LoadLibraryA(fileName));
}

const ResourceEntry* findResource(ResourceModule* module, const char* type, uint32_t id) {
    return reinterpret_cast<const ResourceEntry*>(FindResourceA(moduleHandle(module), MAKEINTRESOURCEA(id), type));
}

ResourceData loadResource(ResourceModule* module, const ResourceEntry* resource) {
    if (!resource) return {};
    return {LoadResource(moduleHandle(module), resourceHandle(resource))};
}

const void* lockResource(ResourceData data) {
    return data.bytes ? LockResource(const_cast<void*>(data.bytes)) : nullptr;
}

uint32_t resourceSize(ResourceModule* module, const ResourceEntry* resource) {
    return resource ? SizeofResource(moduleHandle(module), resourceHandle(resource)) : 0;
}

bool freeResourceModule(ResourceModule* module) { return module && FreeLibrary(moduleHandle(module)); }

}  // namespace platform
