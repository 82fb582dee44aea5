/*
 * Turns errno values into the program's I/O error codes with their texts, and raises the
 * EInOutError and EListError exceptions.
 */
#include "platform/rtl/errors.h"

#include <cerrno>
#include <sys/stat.h>

namespace rtl {

namespace {

bool ParentFolderExists(const std::string& path)
{
    // "a/b/c" checks "a/b", "/x" checks "/", and a name without a slash counts as being in the
    // current folder.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true; // the current folder
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info{};
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string IOErrorText(int code)
{
    switch (code) {
    case ioerror::FileNotFound: return "File not found";
    case ioerror::InvalidFilename: return "Invalid filename";
    case ioerror::TooManyOpenFiles: return "Too many open files";
    case ioerror::AccessDenied: return "File access denied";
    case ioerror::ReadBeyondEnd: return "Read beyond end of file";
    case ioerror::DiskFull: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

int IOErrorCodeFromErrno(int err, const std::string& path)
{
    switch (err) {
    // A missing file in an existing folder is FileNotFound; a missing folder on the way makes the
    // name InvalidFilename.
    case ENOENT: return ParentFolderExists(path) ? ioerror::FileNotFound : ioerror::InvalidFilename;
    case ENOTDIR: return ioerror::InvalidFilename;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EISDIR:
        return ioerror::AccessDenied;
    case EMFILE:
    case ENFILE:
        return ioerror::TooManyOpenFiles;
    case ENOSPC: return ioerror::DiskFull;
    // Any other errno passes through unchanged, and IOErrorText then gives "I/O error" with its
    // number.
    default: return err;
    }
}

void RaiseInOutError(int code)
{
    throw EInOutError(code, IOErrorText(code));
}

void RaiseListIndexError(int index)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace rtl
