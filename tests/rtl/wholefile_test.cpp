// Saving a whole file through a fresh file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/rtl/errors.h"
#include "platform/rtl/wholefile.h"
#include "tests/support/tempfolder.h"

namespace {

// Binary mode keeps the bytes exactly as stored, so line ends come back unchanged.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(WholeFile, MakesOrReplacesTheFileAndLeavesNothingBeside)
{
    TempFolder folder;
    const std::string path = folder.Path("table.dat");
    rtl::SaveWholeFile(path, "abcdef", 6);
    // The first save makes the file where none was before.
    EXPECT_EQ(Read(path), "abcdef");

    // Old content longer than the new one shows that the old bytes are replaced, not overwritten
    // in place, and the stale .new file stands for one left by an interrupted save.
    folder.Write("table.dat", "a much longer old content");
    folder.Write("table.dat.new", "left by a kill");
    rtl::SaveWholeFile(path, "xyz", 3);
    EXPECT_EQ(Read(path), "xyz");
    // The save must not leave its fresh file behind, whether it made that file or found it already
    // there.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(WholeFile, AReadOnlyFileIsLeftAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens a read-only file for writing all the same";
    TempFolder folder;
    const std::string path = folder.Write("table.dat", "old");
    // With only the owner's read permission left, the save has to fail.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    try {
        rtl::SaveWholeFile(path, "new", 3);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 5);
        EXPECT_STREQ(e.what(), "File access denied");
    }
    // A failed save keeps the old content and leaves no .new file beside it.
    EXPECT_EQ(Read(path), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}
