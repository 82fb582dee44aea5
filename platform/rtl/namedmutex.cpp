/*
 * Creates a lock file or shared-memory object for each name and user, and holds a shared flock on
 * it for the object's life. The destructor removes the name only when no other holder's lock
 * remains.
 */
#include "platform/rtl/namedmutex.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace rtl {

namespace {

std::string SafeName(const std::string& name)
{
    // The name becomes a single path part: slashes turn into '_', and an empty name becomes
    // "unnamed".
    std::string safe = name.empty() ? "unnamed" : name;
    for (char& c : safe) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    return safe;
}

} // namespace

NamedMutex::NamedMutex(const std::string& name)
{
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir != nullptr && runtimeDir[0] == '/') {
        location_ = std::string(runtimeDir) + "/" + SafeName(name) + ".lock";
        fd_ = ::open(location_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    } else {
        // The user id keeps each user's objects apart.
        location_ = "/" + SafeName(name) + "-" + std::to_string(getuid());
        sharedMemory_ = true;
        fd_ = shm_open(location_.c_str(), O_RDWR | O_CREAT, 0600);
    }
    if (fd_ < 0) {
        location_.clear();
        return;
    }
    // Every holder keeps a shared lock; it tells the last one out that it may remove the name.
    flock(fd_, LOCK_SH);
}

NamedMutex::~NamedMutex()
{
    if (fd_ < 0)
        return;
    // The exclusive lock is granted only when no other holder keeps its shared lock, so only the
    // last one out removes the name.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        if (sharedMemory_)
            shm_unlink(location_.c_str());
        else
            ::unlink(location_.c_str());
    }
    ::close(fd_);
}

} // namespace rtl
