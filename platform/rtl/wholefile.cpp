#include "platform/rtl/wholefile.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/recordfile.h"

#include <optional>

namespace rtl {

namespace {

void CheckWritable(const std::string& path, std::size_t size)
{
    RecordFile file(path, size);
    file.Reset();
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
    return e.ErrorCode == ioerror::AccessDenied || e.ErrorCode == ioerror::DiskFull;
}

} // namespace

void ReplaceThroughFreshFile(const std::string& path, const std::string& fresh,
                             const std::function<void(RecordFile&)>& make, const void* data, std::size_t size)
{
    std::optional<EReplaceError> failure;
    {
        RecordFile file(fresh, size);
        try {
            make(file);
        } catch (const EInOutError& e) {
            throw EReplaceError(e, ReplaceStage::MakeFresh);
        }
        try {
            file.Write(data);
            file.Sync();
            file.Close();
        } catch (const EInOutError& e) {
            failure.emplace(e, ReplaceStage::WriteFresh);
        }
    }
    if (failure) {
        DeleteFile(fresh);
        throw *failure;
    }
    try {
        RenameFile(fresh, path);
    } catch (const EInOutError& e) {
        DeleteFile(fresh);
        throw EReplaceError(e, ReplaceStage::Rename);
    }
    SyncFolderOf(path);
}

void SaveWholeFile(const std::string& path, const void* data, std::size_t size)
{
    const std::string fresh = path + ".new";
    // What a save cut short by a kill left behind goes first.
    DeleteFile(fresh);
    const bool exists = FileExists(path);
    if (exists)
        CheckWritable(path, size);
    try {
        ReplaceThroughFreshFile(path, fresh, [](RecordFile& file) { file.Rewrite(); }, data, size);
    } catch (const EReplaceError& e) {
        if (e.Stage == ReplaceStage::MakeFresh)
            DeleteFile(fresh);   // whatever its making left
        if (e.Stage == ReplaceStage::Rename || !exists || !WritableInPlace(e))
            throw;
        WriteInPlace(path, data, size);
    }
}

} // namespace rtl
