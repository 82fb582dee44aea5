#include "platform/rtl/textfile.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/recordfile.h"
#include "platform/rtl/wholefile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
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

[[noreturn]] void RaiseWriteError()
{
    throw EWriteError("Stream write error");
}

// Closes the file however the save ends.
struct OpenFile {
    int fd;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void Close()
    {
        const int closing = fd;
        fd = -1;
        if (::close(closing) != 0 && errno != EINTR)
            RaiseWriteError();
    }
};

// The file just opened for writing (`fd`), once no other program holds a lock on it. A file
// that could not be opened, or is locked, raises the create error.
int Unlocked(int fd, const std::string& path)
{
    if (fd < 0)
        RaiseCreateError(path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        RaiseCreateError(path);
    }
    return fd;
}

// A file that exists, opened for writing as above; -1 when no file has the name.
int OpenExistingUnlocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT)
        return -1;
    return Unlocked(fd, path);
}

// Emptied only once no other program holds a lock on it, so a file in use keeps its contents.
// A device (such as /dev/full) cannot be emptied and is written as it is.
void EmptyUnlessDevice(int fd, const std::string& path)
{
    struct stat info{};
    if (fstat(fd, &info) != 0 || (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0))
        RaiseCreateError(path);
}

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            RaiseWriteError();
        done += static_cast<std::size_t>(n);
    }
}

// The name the file really has: a link is followed, so the link stays and its file is replaced.
std::string RealPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// A name beside the file that no file is likely to have; the fresh file is made only where
// none has it.
std::string FreshName(const std::string& path)
{
    static std::mt19937 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = path + ".new-";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(generator)];
    return name;
}

// The text into a fresh file beside the old one `old`, which it replaces once the whole text is
// on the disk; the old file stays as it was until then. False when the folder takes no new
// file there, or lets none replace the old one: then only a write over the old file can save.
bool ReplacedThroughFreshFile(const std::string& path, const struct stat& old, const std::string& bytes)
{
    const std::string target = RealPath(path);
    const FileAccess access{old.st_mode, old.st_uid, old.st_gid};
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            ReplaceThroughFreshFile(target, FreshName(target), [&](RecordFile& file) { file.CreateNew(access); },
                                    bytes.data(), bytes.size());
            return true;
        } catch (const EReplaceError& e) {
            if (e.Stage == ReplaceStage::MakeFresh && e.ErrorCode == EEXIST)
                continue;
            const bool noRoom = e.ErrorCode == ioerror::DiskFull || e.ErrorCode == EDQUOT;
            if ((e.Stage == ReplaceStage::MakeFresh && !noRoom) ||
                (e.Stage == ReplaceStage::Rename && e.ErrorCode == ioerror::AccessDenied))
                return false;
            RaiseWriteError();
        }
    }
    return false;
}

} // namespace

// A regular file that exists is replaced through a fresh file beside it, so a write that fails
// part-way (a full disk) leaves it whole. A new file, a device (such as /dev/full), and a file
// in a folder that takes no new file are written in place, as the file itself.
void SaveFileBytes(const std::string& path, const std::string& bytes)
{
    OpenFile file{OpenExistingUnlocked(path)};
    if (file.fd >= 0) {
        struct stat info{};
        if (fstat(file.fd, &info) != 0)
            RaiseCreateError(path);
        if (S_ISREG(info.st_mode) && ReplacedThroughFreshFile(path, info, bytes)) {
            file.Close();
            return;
        }
    } else {
        // No file had the name: it is made here, and emptied should one have come meanwhile.
        file.fd = Unlocked(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666), path);
    }
    EmptyUnlessDevice(file.fd, path);
    WriteAll(file.fd, bytes);
    file.Close();
}

std::vector<std::string> LoadTextLines(const std::string& path)
{
    return SplitLines(LoadFileBytes(path));
}

} // namespace rtl
