#include "platform/rtl/textfile.h"

#include "platform/rtl/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

[[noreturn]] void RaiseOpenError(const std::string& path, const std::string& reason)
{
    throw EFOpenError("Cannot open file \"" + path + "\". " + reason);
}

// A FIFO or a device would block or never end: only regular files are read. Gives the file's
// size as it stands now.
std::size_t RequireRegularFile(int fd, const std::string& path)
{
    struct stat info{};
    if (fstat(fd, &info) != 0)
        RaiseOpenError(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        RaiseOpenError(path, std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode))
        RaiseOpenError(path, "Not a regular file");
    return info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// What a read that fails after the open raises.
using ReadFailure = void (*)(const std::string& path, int error);

[[noreturn]] void RaiseOpenErrorFor(const std::string& path, int error)
{
    RaiseOpenError(path, std::strerror(error));
}

[[noreturn]] void RaiseStreamReadError(const std::string&, int)
{
    throw EReadError("Stream read error");
}

// The bytes are read into a string of the file's size: a large file read in pieces would be
// copied from each grown block into the next.
std::string ReadToEnd(int fd, const std::string& path, ReadFailure fail, std::size_t sizeNow)
{
    std::string bytes;
    bytes.reserve(sizeNow);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(path, errno);
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    std::size_t pos = 0;
    while (pos < end) {
        const std::size_t start = pos;
        while (pos < end && bytes[pos] != '\r' && bytes[pos] != '\n')
            ++pos;
        lines.emplace_back(bytes, start, pos - start);
        if (pos < end && bytes[pos] == '\r')
            ++pos;
        if (pos < end && bytes[pos] == '\n')
            ++pos;
    }
    return lines;
}

namespace {

std::string LoadWholeFile(const std::string& path, bool sharedLock, ReadFailure fail)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        RaiseOpenError(path, std::strerror(errno));
    try {
        if (sharedLock && ::flock(fd, LOCK_SH | LOCK_NB) != 0)
            RaiseOpenError(path, std::strerror(errno));
        const std::size_t size = RequireRegularFile(fd, path);
        std::string bytes = ReadToEnd(fd, path, fail, size);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

} // namespace

std::string LoadFileBytes(const std::string& path)
{
    return LoadWholeFile(path, false, RaiseOpenErrorFor);
}

std::string LoadFileBytesShared(const std::string& path)
{
    return LoadWholeFile(path, true, RaiseStreamReadError);
}

namespace {

[[noreturn]] void RaiseCreateError(const std::string& path)
{
    throw EFCreateError("Cannot create file " + path);
}

// Emptied only once no other program holds a lock on it, so a file in use keeps its contents.
// A device (such as /dev/full) cannot be emptied and is written as it is.
int CreateUnlocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        RaiseCreateError(path);
    struct stat info{};
    const bool usable = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &info) == 0 &&
                        (!S_ISREG(info.st_mode) || ::ftruncate(fd, 0) == 0);
    if (!usable) {
        ::close(fd);
        RaiseCreateError(path);
    }
    return fd;
}

} // namespace

void SaveFileBytes(const std::string& path, const std::string& bytes)
{
    const int fd = CreateUnlocked(path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            throw EWriteError("Stream write error");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && errno != EINTR)
        throw EWriteError("Stream write error");
}

std::vector<std::string> LoadTextLines(const std::string& path)
{
    return SplitLines(LoadFileBytes(path));
}

} // namespace rtl
