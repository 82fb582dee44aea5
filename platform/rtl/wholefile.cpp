#include "platform/rtl/wholefile.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/recordfile.h"

namespace rtl {

namespace {

constexpr int FileAccessDenied = 5;
constexpr int DiskFull = 101;

void CheckWritable(const std::string& path, std::size_t size)
{
    RecordFile file(path, size);
    file.Reset();
    file.Close();
}

void WriteFresh(const std::string& fresh, const void* data, std::size_t size)
{
    RecordFile file(fresh, size);
    file.Rewrite();
    file.Write(data);
    file.Sync();
    file.Close();
}

// Over the old content without emptying the file first: until the one write of the record,
// which lies within the file's first disk sector for a small record, the old content stands.
void WriteInPlace(const std::string& path, const void* data, std::size_t size)
{
    RecordFile file(path, size);
    file.Reset();
    file.Write(data);
    file.Truncate();   // a longer file keeps the record alone
    file.Sync();
    file.Close();
}

bool WritableInPlace(const EInOutError& e)
{
    return e.ErrorCode == FileAccessDenied || e.ErrorCode == DiskFull;
}

} // namespace

void SaveWholeFile(const std::string& path, const void* data, std::size_t size)
{
    const std::string fresh = path + ".new";
    // What a save cut short by a kill left behind goes first.
    DeleteFile(fresh);
    const bool exists = FileExists(path);
    if (exists)
        CheckWritable(path, size);
    try {
        WriteFresh(fresh, data, size);
    } catch (const EInOutError& e) {
        DeleteFile(fresh);
        if (!exists || !WritableInPlace(e))
            throw;
        WriteInPlace(path, data, size);
        return;
    }
    try {
        RenameFile(fresh, path);
    } catch (...) {
        DeleteFile(fresh);
        throw;
    }
    SyncFolderOf(path);
}

} // namespace rtl
