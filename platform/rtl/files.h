#pragma once
#include <string>

namespace rtl {

// True when a file of that name exists; a folder does not count.
bool FileExists(const std::string& path);

// Wildcard directory search that accepts entries of every attribute, folders included.
// The pattern is a path whose last part may hold '*' and '?'. Names come in the order
// the file system lists them.
struct TSearchRec {
    std::string Name;      // the name alone, without folder
    bool IsDirectory = false;
    void* Handle = nullptr;
    std::string Pattern;   // the name pattern being matched
};
// 0 when an entry was found; otherwise non-zero (and nothing needs closing but FindClose is safe).
int FindFirst(const std::string& pathPattern, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// Gives a file a new name, in place of a file of that name; raises EInOutError.
void RenameFile(const std::string& from, const std::string& to);
// Removes a file, not a folder; false when there was none or it could not be removed.
bool DeleteFile(const std::string& path);
// The entries of the folder that holds `path` (files made, renamed or removed there) to the
// disk itself; where the system cannot do that, nothing happens.
void SyncFolderOf(const std::string& path);

// The folder of the running executable, with a trailing '/'.
std::string ExecutableDir();

} // namespace rtl
