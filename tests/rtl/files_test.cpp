/*
 * Checks the file helpers against real entries made in a temporary folder: FileExists,
 * ExecutableDir, and the search that runs FindFirst, then FindNext for as long as the result is 0,
 * then FindClose on the same record. The found names are gathered into a map or a vector and
 * compared with what the folder holds. A search that finds nothing, including one in a missing
 * folder, simply yields no entries.
 */
#include "platform/rtl/files.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <errno.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

// Name -> is a folder, for every entry a search finds.
std::map<std::string, bool> SearchAll(const std::string& pattern)
{
    std::map<std::string, bool> found;
    rtl::TSearchRec rec;
    // A result of 0 means the record now holds an entry; any other value ends the loop, including
    // a FindFirst that found nothing.
    for (int result = rtl::FindFirst(pattern, rec); result == 0; result = rtl::FindNext(rec))
        found.emplace(rec.Name, rec.IsDirectory);
    // Called even when FindFirst found nothing, so the record is closed on every path.
    rtl::FindClose(rec);
    return found;
}

TEST(FileExists, OnlyRegularFilesCount)
{
    TempFolder dir;
    dir.Write("f.txt", "x");
    std::filesystem::create_directory(dir.Path("folder"));
    EXPECT_TRUE(rtl::FileExists(dir.Path("f.txt")));
    EXPECT_FALSE(rtl::FileExists(dir.Path("folder")));
    EXPECT_FALSE(rtl::FileExists(dir.Path("missing")));
}

TEST(FindFirst, MatchesFilesAndFoldersByWildcard)
{
    TempFolder dir;
    for (const char* name : {"a.qvl", "a.qvlb", "b.qvl", "NEW.QVL", "c.txt", "qvl"})
        dir.Write(name, "x");
    std::filesystem::create_directory(dir.Path("sub.qvl"));

    EXPECT_EQ(SearchAll(dir.Path("*.qvl")),
              (std::map<std::string, bool>{{"a.qvl", false}, {"b.qvl", false}, {"sub.qvl", true}}));
    // Matching is case-sensitive: "*.QVL" finds only NEW.QVL, and "*.qvl" above did not list it.
    EXPECT_EQ(SearchAll(dir.Path("*.QVL")), (std::map<std::string, bool>{{"NEW.QVL", false}}));
    // "?" stands for exactly one character and the trailing "*" for any rest, so a.qvlb matches
    // while "qvl" and "sub.qvl" do not.
    EXPECT_EQ(SearchAll(dir.Path("?.qvl*")),
              (std::map<std::string, bool>{{"a.qvl", false}, {"a.qvlb", false}, {"b.qvl", false}}));
    EXPECT_EQ(SearchAll(dir.Path("c.txt")), (std::map<std::string, bool>{{"c.txt", false}}));
    EXPECT_TRUE(SearchAll(dir.Path("*.mid")).empty());
    // A missing folder gives an empty result rather than an error.
    EXPECT_TRUE(SearchAll(dir.Path("nofolder/*.qvl")).empty());
}

TEST(FindFirst, ListsInTheFileSystemsOrderAndClosesSafely)
{
    TempFolder dir;
    for (const char* name : {"z.mid", "m.mid", "a.mid"})
        dir.Write(name, "x");
    std::vector<std::string> listed;
    // The order that directory_iterator gives is the reference for the order the search must keep.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
        listed.push_back(entry.path().filename().string());

    std::vector<std::string> found;
    rtl::TSearchRec rec;
    for (int result = rtl::FindFirst(dir.Path("*.mid"), rec); result == 0; result = rtl::FindNext(rec))
        found.push_back(rec.Name);
    // Asking again after the end still reports no entry.
    EXPECT_NE(rtl::FindNext(rec), 0);
    rtl::FindClose(rec);
    // A second FindClose on an already closed record must be harmless.
    rtl::FindClose(rec);
    EXPECT_EQ(found, listed);

    rtl::TSearchRec none;
    EXPECT_NE(rtl::FindFirst(dir.Path("*.none"), none), 0);
    rtl::FindClose(none);
}

TEST(ExecutableDir, IsTheFolderOfThisProgram)
{
    const std::string dir = rtl::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // glibc's program_invocation_short_name is the running program's name without its path, so
    // this file must lie in the returned folder.
    EXPECT_TRUE(rtl::FileExists(dir + program_invocation_short_name));
}

} // namespace
