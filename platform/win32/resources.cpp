#include "platform/resources.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

// The system's own resources: a module handle stands for ResourceModule, a resource handle for
// ResourceEntry, and the loaded resource's handle travels in ResourceData.
namespace platform {
namespace {

HMODULE moduleHandle(ResourceModule* module) { return reinterpret_cast<HMODULE>(module); }
HRSRC resourceHandle(const ResourceEntry* resource) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(resource));
}

BOOL CALLBACK addNamedType(HMODULE, LPSTR type, LONG_PTR types) {
    if (!IS_INTRESOURCE(type)) reinterpret_cast<std::set<std::string>*>(types)->insert(type);
    return TRUE;
}

// The module's own kinds of resources; the system's numbered kinds (icons, dialogs) say nothing
// about which program a file is.
std::set<std::string> namedResourceTypes(HMODULE module) {
    std::set<std::string> types;
    EnumResourceTypesA(module, addNamedType, reinterpret_cast<LONG_PTR>(&types));
    return types;
}

}  // namespace

// The system's library search: the program's folder first, then the system folders and PATH.
// The file is mapped as data, so no code of it runs. A file of that name that lacks the kinds of
// resources this program carries is another program: not ours to read.
ResourceModule* loadResourceModule(const char* fileName) {
    HMODULE module = LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return nullptr;
    const std::set<std::string> ours = namedResourceTypes(GetModuleHandleA(nullptr));
    const std::set<std::string> found = namedResourceTypes(module);
    if (!std::includes(found.begin(), found.end(), ours.begin(), ours.end())) {
        FreeLibrary(module);
        return nullptr;
    }
    return reinterpret_cast<ResourceModule*>(module);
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
