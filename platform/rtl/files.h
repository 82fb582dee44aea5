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

// The folder of the running executable, with a trailing '/'.
std::string ExecutableDir();

} // namespace rtl
