#include "platform/rtl/recordfile.h"

#include "platform/rtl/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rtl {

namespace {

constexpr int FileNotOpen = 103;
constexpr int AccessDenied = 5;
constexpr int ReadBeyondEnd = 100;
constexpr int DiskFull = 101;

// Another program holds a lock on the file: whole-file locks (flock) or record locks (fcntl)
// that forbid our reading and writing.
bool LockedByAnotherProgram(int fd)
{
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    flock(fd, LOCK_UN);
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Opens the file for reading and writing; a file another program holds locked is closed again
// and raises "File access denied".
int OpenUnlocked(const std::string& path, int extraFlags)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | extraFlags, 0666);
    if (fd < 0)
        RaiseInOutError(IOErrorCodeFromErrno(errno, path));
    if (LockedByAnotherProgram(fd)) {
        ::close(fd);
        RaiseInOutError(AccessDenied);
    }
    return fd;
}

} // namespace

RecordFile::RecordFile(std::string path, std::size_t recordSize)
    : path_(std::move(path)), recordSize_(recordSize)
{
}

RecordFile::~RecordFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void RecordFile::Reset()
{
    if (fd_ >= 0)
        Close();
    fd_ = OpenUnlocked(path_, 0);
}

void RecordFile::Rewrite()
{
    if (fd_ >= 0)
        Close();
    // Truncated only after the lock test, so a locked file keeps its contents.
    const int fd = OpenUnlocked(path_, O_CREAT);
    // A device (such as /dev/full) cannot be emptied and is written as it is.
    struct stat info{};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseInOutError(IOErrorCodeFromErrno(err, path_));
    }
    fd_ = fd;
}

void RecordFile::Read(void* record)
{
    if (fd_ < 0)
        RaiseInOutError(FileNotOpen);
    auto* out = static_cast<char*>(record);
    std::size_t done = 0;
    while (done < recordSize_) {
        const ssize_t n = ::read(fd_, out + done, recordSize_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            RaiseInOutError(IOErrorCodeFromErrno(errno, path_));
        if (n == 0)
            RaiseInOutError(ReadBeyondEnd);
        done += static_cast<std::size_t>(n);
    }
}

void RecordFile::Write(const void* record)
{
    if (fd_ < 0)
        RaiseInOutError(FileNotOpen);
    const auto* in = static_cast<const char*>(record);
    std::size_t done = 0;
    while (done < recordSize_) {
        const ssize_t n = ::write(fd_, in + done, recordSize_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            RaiseInOutError(IOErrorCodeFromErrno(errno, path_));
        if (n == 0)
            RaiseInOutError(DiskFull);
        done += static_cast<std::size_t>(n);
    }
}

void RecordFile::Close()
{
    if (fd_ < 0)
        RaiseInOutError(FileNotOpen);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        RaiseInOutError(IOErrorCodeFromErrno(errno, path_));
}

} // namespace rtl
