/*
 * Tests SplitLines, which cuts bytes into lines, and the loaders built on it. LoadTextLines reads
 * and splits a whole file and LoadFileBytes returns its raw bytes; a failed open raises
 * EFOpenError naming the path and the system's reason. The case table fixes the line rules: CR, LF
 * and CR LF each end a line, and the first NUL ends the text. Both LoadFileBytes and
 * LoadFileBytesShared must refuse a FIFO rather than block on it.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/textfile.h"
#include "tests/support/namedpipe.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, FollowsTheStringListRules)
{
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // For example, "a\r\r\nb" is a CR and then a CR LF, so an empty line sits between "a" and "b".
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n", {"a"}},                       // a final line end opens no line
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\n\r", {"", ""}},                   // LF CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {std::string("a\0b\nc", 5), {"a"}},   // the first NUL ends the text
        {std::string("\0abc", 4), {}},
        {std::string("x\r\n\0", 4), {"x"}},
        {"  lead and trail  ", {"  lead and trail  "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(LoadTextLines, ReadsAWholeFile)
{
    TempFolder dir;
    const std::string path = dir.Write("t.txt", "first\r\nsecond\r\n\xE8\r\n");
    // The byte 0xE8 comes back unchanged; no conversion is done.
    EXPECT_EQ(rtl::LoadTextLines(path), (Lines{"first", "second", "\xE8"}));
    // 7 + 8 + 3 bytes: the loaded bytes keep every line end.
    EXPECT_EQ(rtl::LoadFileBytes(path).size(), 18u);
}

TEST(LoadTextLines, FailureNamesTheFileAndTheSystemsReason)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.Path("folder"));
    const std::pair<std::string, std::string> cases[] = {
        {dir.Path("missing.txt"), "No such file or directory"},
        {dir.Path("folder"), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            rtl::LoadTextLines(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const rtl::EFOpenError& e) {
            // The text quotes the path as given and then appends the system's reason.
            EXPECT_EQ(e.what(), "Cannot open file \"" + path + "\". " + reason);
        }
    }
}

TEST(LoadTextLines, AFifoIsRefusedInsteadOfWaitedFor)
{
    TempFolder dir;
    const std::string path = dir.Path("pipe");
    ASSERT_TRUE(MakeNamedPipe(path));
    // Both loaders have the same signature, so they are looped over as function pointers.
    for (const auto load : {rtl::LoadFileBytes, rtl::LoadFileBytesShared})
        EXPECT_TRUE(ReturnsAtOnce(path, [&] { EXPECT_THROW(load(path), rtl::EFOpenError); }));
}

} // namespace
