#pragma once
// Exceptions of the run-time layer. what() is the exact text a user sees in the error box.
#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// File error of a record file (codes 2, 3, 4, 5, 100, 101, other).
class EInOutError : public Exception {
public:
    EInOutError(int code, const std::string& message) : Exception(message), ErrorCode(code) {}
    int ErrorCode;
};

// "'%s' is not a valid integer value"
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// "Cannot open file "%s". %s"
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// "Cannot create file %s"
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// "Stream write error"
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

// "List index out of bounds (%d)"
class EListError : public Exception {
public:
    using Exception::Exception;
};

// Errors of reading a stream: "Stream read error", "Invalid stream format", ...
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The I/O error codes that callers tell apart; a failed system call that maps to none of the
// texts below carries its own errno value.
namespace ioerror {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int FileNotOpen = 103;
} // namespace ioerror

// The texts of the I/O error codes: 2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of file",
// 101 "Disk full", any other "I/O error %d".
std::string IOErrorText(int code);

// Maps an errno value to the I/O error code of the texts above (ENOENT of a missing file 2,
// ENOENT below a missing folder and ENOTDIR 3, EACCES/EPERM/EROFS/EBUSY/ETXTBSY/EISDIR 5,
// EMFILE/ENFILE 4, ENOSPC 101, anything else the errno value itself).
int IOErrorCodeFromErrno(int err, const std::string& path);

// Throws EInOutError(code, IOErrorText(code)).
[[noreturn]] void RaiseInOutError(int code);

// Throws EListError("List index out of bounds (<index>)").
[[noreturn]] void RaiseListIndexError(int index);

} // namespace rtl
