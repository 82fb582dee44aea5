/*
 * Loads the FluidSynth library at run time and fills an Api with one function pointer per name in
 * the shared function list. Load keeps the result under a mutex and loads again only when the last
 * attempt failed or the file name changed, which tests do through SetLibraryForTests.
 */
#include "platform/dx/fluidsynthlib.h"

#include <array>
#include <iterator>
#include <mutex>

#include "platform/dx/runtimelibrary.h"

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

constexpr const char* kNames[] = {
#define SYPANO_FLUID_NAME(name) #name,
    SYPANO_FLUID_FUNCTIONS(SYPANO_FLUID_NAME)
#undef SYPANO_FLUID_NAME
};
constexpr std::size_t kCount = std::size(kNames);

Loaded LoadLibrary(const std::string& file)
{
    Loaded l;
    std::array<void*, kCount> found{};
    // An empty error string is the only sign of success; `found` is then filled in kNames order.
    l.error = OpenLibrary(file, kNames, found);
    if (!l.error.empty())
        return l;
    std::size_t i = 0;
// Each member takes the next slot of `found`, which lines up because the names and the members
// come from the same list in the same order.
#define SYPANO_FLUID_TAKE(name) l.api.name = reinterpret_cast<decltype(&::name)>(found[i++]);
    SYPANO_FLUID_FUNCTIONS(SYPANO_FLUID_TAKE)
#undef SYPANO_FLUID_TAKE
    l.ok = true;   // kept loaded for the program's life
    return l;
}

} // namespace

const Api* Load(std::string& error)
{
    std::lock_guard lock(mutex);
    const std::string name = testName.empty() ? kLibrary : testName;
    // A failed load is tried again on every call.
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
