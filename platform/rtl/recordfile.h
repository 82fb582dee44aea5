#pragma once
// A file of fixed-size records, opened for reading and writing (so a write-protected or locked
// file fails with "File access denied"). Every step raises EInOutError on failure.
#include <cstddef>
#include <string>

namespace rtl {

class RecordFile {
public:
    RecordFile(std::string path, std::size_t recordSize);
    ~RecordFile();                       // closes, never throws
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void Reset();                        // open an existing file for reading and writing
    void Rewrite();                      // create the file, or empty it, for reading and writing
    // Reads one record. A short file: the bytes present are read into the start of `record`,
    // then "Read beyond end of file" (100) is raised.
    void Read(void* record);
    // Writes one record; fewer bytes written raises "Disk full" (101).
    void Write(const void* record);
    void Close();                        // raises on a failed close
    bool IsOpen() const { return fd_ >= 0; }

private:
    std::string path_;
    std::size_t recordSize_;
    int fd_ = -1;
};

} // namespace rtl
