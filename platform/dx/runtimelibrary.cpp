/*
 * Opens a shared library at run time and resolves a list of symbol names into the matching places
 * of `found`, returning an error text rather than throwing.
 */
#include "platform/dx/runtimelibrary.h"

#include <dlfcn.h>

#include <algorithm>

namespace dx {

std::string OpenLibrary(const std::string& file, std::span<const char* const> names, std::span<void*> found)
{
    std::fill(found.begin(), found.end(), nullptr);
    // RTLD_NOW resolves the library's own dependencies at once, so a missing one fails here rather
    // than at a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return why ? why : file + ": cannot be loaded";
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        found[i] = dlsym(handle, names[i]);
        if (!found[i]) {
            // Clears the entries already found, so a failure never leaves pointers into the closed
            // library.
            std::fill(found.begin(), found.end(), nullptr);
            dlclose(handle);
            return file + ": " + names[i] + " is missing";
        }
    }
    return {};
}

} // namespace dx
