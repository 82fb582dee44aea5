#pragma once
// Whether a shared library is mapped into this process now, by its file name (a soname).
#include <dlfcn.h>

inline bool Mapped(const char* name)
{
    void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}
