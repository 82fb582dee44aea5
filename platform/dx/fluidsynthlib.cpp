#include "platform/dx/fluidsynthlib.h"

#include <dlfcn.h>

#include <mutex>

namespace dx::fluid {

namespace {

struct Loaded {
    Api api;
    bool ok = false;
    std::string error;
};

std::mutex mutex;
Loaded loaded;
std::string loadedName;
std::string testName;

Loaded LoadLibrary(const std::string& file)
{
    Loaded l;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        l.error = reason ? reason : file;
        return l;
    }
#define SYPANO_FLUID_RESOLVE(name)                                              \
    l.api.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));     \
    if (!l.api.name) {                                                          \
        l.error = file + " has no " #name;                                      \
        dlclose(handle);                                                        \
        return l;                                                               \
    }
    SYPANO_FLUID_FUNCTIONS(SYPANO_FLUID_RESOLVE)
#undef SYPANO_FLUID_RESOLVE
    l.ok = true;   // kept loaded for the program's life
    return l;
}

} // namespace

const Api* Load(std::string& error)
{
    std::lock_guard lock(mutex);
    const std::string name = testName.empty() ? kLibrary : testName;
    if (!loaded.ok || loadedName != name) {
        loaded = LoadLibrary(name);
        loadedName = name;
    }
    error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

void SetLibraryForTests(std::string name)
{
    std::lock_guard lock(mutex);
    testName = std::move(name);
}

} // namespace dx::fluid
