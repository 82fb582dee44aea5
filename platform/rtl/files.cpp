/*
 * Gives the program's file helpers on POSIX: a wildcard folder search, file existence, rename,
 * delete, folder sync and the executable's folder. A search keeps an open directory stream and its
 * folder in a heap object behind TSearchRec::Handle. FindFirst creates that object and returns the
 * first match, FindNext reads on through the same stream, and FindClose frees it, so each started
 * search needs FindClose unless FindFirst returned non-zero. Rename, delete and sync ask the
 * file-step hook first, so a test can fail them or stop just before them.
 */
#include "platform/rtl/files.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/filesteps.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

// '*' matches any run of characters, '?' any one character. Letters match in their own case
// only: a name found must open under the same spelling, and "X.QVL" would not open as "X.qvl".
bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    // p and n walk the pattern and the name. starP and starN remember the last '*' and the name
    // position it was tried at, so a mismatch retries with that star taking one more character.
    // For "*.qvl" against "a.qvl", '.' fails on 'a', the star takes the 'a', and the rest matches.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest of the name, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The folder keeps its trailing '/', so IsFolder can append an entry name to it directly.
struct Search {
    DIR* dir = nullptr;
    std::string folder;
};

bool IsFolder(const std::string& folder, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    // Where the entry gives no type, or names a link, stat follows it, so a link to a folder
    // counts as a folder.
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    struct stat info{};
    return stat((folder + entry->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Moves to the next matching entry; "." and ".." are listed too when they match, as the
// search lists every entry of the folder.
int NextMatch(TSearchRec& rec)
{
    auto* search = static_cast<Search*>(rec.Handle);
    if (search == nullptr)
        return 18;
    while (const dirent* entry = readdir(search->dir)) {
        if (!WildcardMatch(rec.Pattern, entry->d_name))
            continue;
        rec.Name = entry->d_name;
        rec.IsDirectory = IsFolder(search->folder, entry);
        return 0;
    }
    return 18; // no more files
}

} // namespace

bool FileExists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int FindFirst(const std::string& pathPattern, TSearchRec& rec)
{
    // A record reused for a new search has its earlier search closed first.
    FindClose(rec);
    const auto slash = pathPattern.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "./" : pathPattern.substr(0, slash + 1);
    rec.Pattern = slash == std::string::npos ? pathPattern : pathPattern.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 3; // path not found
    rec.Handle = new Search{dir, folder};
    const int result = NextMatch(rec);
    // With no match the search is closed here, leaving Handle null, so a later FindNext ends at
    // once.
    if (result != 0)
        FindClose(rec);
    return result;
}

int FindNext(TSearchRec& rec)
{
    return NextMatch(rec);
}

void FindClose(TSearchRec& rec)
{
    auto* search = static_cast<Search*>(rec.Handle);
    if (search != nullptr) {
        closedir(search->dir);
        delete search;
    }
    rec.Handle = nullptr;
}

void RenameFile(const std::string& from, const std::string& to)
{
    // The hook's fault, or rename's errno, is mapped to an I/O code against the new name `to`.
    int err = FileStepFault(FileStep::Rename, to);
    if (err == 0 && std::rename(from.c_str(), to.c_str()) != 0)
        err = errno;
    if (err != 0)
        RaiseInOutError(IOErrorCodeFromErrno(err, to));
}

bool DeleteFile(const std::string& path)
{
    // A hook fault returns false without touching the file, and unlink removes no folder.
    return FileStepFault(FileStep::Delete, path) == 0 && ::unlink(path.c_str()) == 0;
}

void SyncFolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // "a/b.qvl" syncs "a/", and a bare name syncs the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (FileStepFault(FileStep::Sync, folder) != 0)
        return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string ExecutableDir()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    // readlink does not end the text with a zero byte, so the string is built from its length n. A
    // failure falls back to "./".
    if (n <= 0)
        return "./";
    const std::string exe(buffer, static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

} // namespace rtl
