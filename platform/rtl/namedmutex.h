#pragma once
// A named object that exists while the process holds it, under a name other programs can see.
// Creating it never fails a caller and never stops a second copy of the program: the object is
// opened shared, never exclusively.
#include <string>

namespace rtl {

class NamedMutex {
public:
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();                       // the last holder removes the name
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Where the object lives: a lock file in $XDG_RUNTIME_DIR, or else a POSIX shared-memory
    // name; empty when it could not be made.
    const std::string& Location() const { return location_; }

private:
    std::string location_;
    bool sharedMemory_ = false;
    int fd_ = -1;
};

} // namespace rtl
