#include "platform/rtl/recordfile.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/filesteps.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rtl {

namespace {

// Another program holds a lock on the file that forbids what we open it for: a whole-file lock
// (flock) that is exclusive, or a record lock (fcntl) that conflicts with ours; reading alone
// is forbidden only by a write lock.
bool LockedByAnotherProgram(int fd, FileMode mode)
{
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    flock(fd, LOCK_UN);
    struct flock probe{};
    probe.l_type = mode == FileMode::ReadOnly ? F_RDLCK : F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool RegularFileOrDevice(int fd)
{
    struct stat info{};
    return fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
}

// Opens the file; a file another program holds locked is closed again and raises
// "File access denied". The open itself never waits: not for a writer of a named pipe, nor for
// another program's lease on the file (which counts as a lock). Where the file must exist,
// anything but a regular file or a device (a named pipe, a folder) is refused the same way,
// since reading a named pipe would wait for bytes that may never come.
int OpenUnlocked(const std::string& path, FileStep step, FileMode mode, int extraFlags)
{
    const int fault = FileStepFault(step, path);
    if (fault != 0)
        RaiseInOutError(IOErrorCodeFromErrno(fault, path));
    const int access = mode == FileMode::ReadOnly ? O_RDONLY : O_RDWR;
    const int fd = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK | extraFlags, 0666);
    if (fd < 0)
        RaiseInOutError(errno == EWOULDBLOCK ? ioerror::AccessDenied : IOErrorCodeFromErrno(errno, path));
    const bool mustExist = (extraFlags & O_CREAT) == 0;
    if ((mustExist && !RegularFileOrDevice(fd)) || LockedByAnotherProgram(fd, mode)) {
        ::close(fd);
        RaiseInOutError(ioerror::AccessDenied);
    }
    // Reads and writes wait as they always did.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

void RecordFile::Fail(int err) const
{
    RaiseInOutError(IOErrorCodeFromErrno(err, path_));
}

void RecordFile::Reset(FileMode mode)
{
    if (fd_ >= 0)
        Close();
    fd_ = OpenUnlocked(path_, mode == FileMode::ReadOnly ? FileStep::OpenReadOnly : FileStep::OpenReadWrite,
                       mode, 0);
}

void RecordFile::Rewrite()
{
    if (fd_ >= 0)
        Close();
    // Emptied only after the lock test, so a locked file keeps its contents. A device (such as
    // /dev/full) cannot be emptied and is written as it is.
    fd_ = OpenUnlocked(path_, FileStep::Create, FileMode::ReadWrite, O_CREAT);
    struct stat info{};
    if (fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode))
        return;
    try {
        Truncate();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
}

void RecordFile::CreateNew(const FileAccess& access)
{
    if (fd_ >= 0)
        Close();
    fd_ = OpenUnlocked(path_, FileStep::Create, FileMode::ReadWrite, O_CREAT | O_EXCL);
    // Only root gives a file away, and a member of a group gives it that group; what is refused
    // stays this program's. A file system without modes keeps its own.
    if (fchown(fd_, access.Owner, access.Group) != 0)
        (void)!fchown(fd_, static_cast<uid_t>(-1), access.Group);
    (void)!fchmod(fd_, access.Permissions & 0777);
}

void RecordFile::Read(void* record)
{
    if (fd_ < 0)
        RaiseInOutError(ioerror::FileNotOpen);
    if (const int fault = FileStepFault(FileStep::Read, path_))
        Fail(fault);
    auto* out = static_cast<char*>(record);
    std::size_t done = 0;
    while (done < recordSize_) {
        const ssize_t n = ::read(fd_, out + done, recordSize_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(errno);
        if (n == 0)
            RaiseInOutError(ioerror::ReadBeyondEnd);
        done += static_cast<std::size_t>(n);
    }
}

void RecordFile::Write(const void* record)
{
    if (fd_ < 0)
        RaiseInOutError(ioerror::FileNotOpen);
    if (const int fault = FileStepFault(FileStep::Write, path_))
        Fail(fault);
    const auto* in = static_cast<const char*>(record);
    std::size_t done = 0;
    while (done < recordSize_) {
        const ssize_t n = ::write(fd_, in + done, recordSize_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(errno);
        if (n == 0)
            RaiseInOutError(ioerror::DiskFull);
        done += static_cast<std::size_t>(n);
    }
}

void RecordFile::Truncate()
{
    if (fd_ < 0)
        RaiseInOutError(ioerror::FileNotOpen);
    if (const int fault = FileStepFault(FileStep::Truncate, path_))
        Fail(fault);
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(fd_, at) != 0)
        Fail(errno);
}

void RecordFile::Sync()
{
    if (fd_ < 0)
        RaiseInOutError(ioerror::FileNotOpen);
    if (const int fault = FileStepFault(FileStep::Sync, path_))
        Fail(fault);
    if (::fsync(fd_) != 0)
        Fail(errno);
}

void RecordFile::Close()
{
    if (fd_ < 0)
        RaiseInOutError(ioerror::FileNotOpen);
    const int fd = fd_;
    fd_ = -1;
    if (const int fault = FileStepFault(FileStep::Close, path_)) {
        ::close(fd);
        Fail(fault);
    }
    if (::close(fd) != 0 && errno != EINTR)
        Fail(errno);
}

} // namespace rtl
