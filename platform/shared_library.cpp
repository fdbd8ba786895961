#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibrary::open() {
    if (!handle_) handle_ = dlopen(fileName_, RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void SharedLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

// Looks in the library and in the libraries it depends on.
void* SharedLibrary::symbol(const char* name) { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace platform
