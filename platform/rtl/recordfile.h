#pragma once
// A file of fixed-size records, opened for reading and writing (so a write-protected or locked
// file fails with "File access denied"), or for reading alone where a reader asks for that.
// Every step raises EInOutError on failure, and passes the file-step hook first (filesteps.h).
#include <cstddef>
#include <string>

namespace rtl {

enum class FileMode { ReadWrite, ReadOnly };

// Who may use a file: what a file made to take another's place takes over from it.
struct FileAccess {
    unsigned Permissions;   // the permission bits of the mode
    unsigned Owner;
    unsigned Group;
};

class RecordFile {
public:
    RecordFile(std::string path, std::size_t recordSize);
    ~RecordFile();                       // closes, never throws
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file at its start, for reading and writing unless told otherwise. Only a
    // regular file or a device opens: a named pipe or a folder is "File access denied".
    void Reset(FileMode mode = FileMode::ReadWrite);
    void Rewrite();                      // create the file, or empty it, for reading and writing
    // Creates a file that must not exist yet, for reading and writing, with the permissions
    // given and, as far as the system lets this program give them, that owner and group.
    void CreateNew(const FileAccess& access);
    // Reads one record. A short file: the bytes present are read into the start of `record`,
    // then "Read beyond end of file" (100) is raised.
    void Read(void* record);
    // Writes one record; fewer bytes written raises "Disk full" (101).
    void Write(const void* record);
    void Truncate();                     // cuts the file at the current position
    void Sync();                         // the written records to the disk itself
    void Close();                        // raises on a failed close
    bool IsOpen() const { return fd_ >= 0; }

private:
    [[noreturn]] void Fail(int err) const;

    std::string path_;
    std::size_t recordSize_;
    int fd_ = -1;
};

} // namespace rtl
