#include "platform/rtl/files.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/strtoint.h"
#include "shared/levelscoring.h"
#include "shared/scrambledtext.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr uint8_t Key = SYPANO_TEXT_SCRAMBLE_BYTE;

std::string LevelsFolder()
{
    const char* bin = std::getenv("SYPANO_BIN_DIR");
    return std::string(bin ? bin : ".") + "/data/levels/";
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Every level of a shipped set as the game reads it: a word it can lay out and build, a question
// with the right answer among those offered, and a block count it can hand out.
void ExpectPlayable(const std::string& set, std::size_t minimumLevels)
{
    const std::string path = LevelsFolder() + set + ".qvl";
    ASSERT_TRUE(rtl::FileExists(path)) << path;
    const std::vector<std::string> lines = ReadScrambledText(path, Key);
    ASSERT_EQ((lines.size() + 1) % 9, 0u) << set << ": " << lines.size() << " lines";
    const std::size_t levels = (lines.size() + 1) / 9;
    EXPECT_GE(levels, minimumLevels);
    EXPECT_LE(levels, 100u);

    for (std::size_t level = 0; level < levels; ++level) {
        const auto line = [&](int n) { return lines[level * 9 + static_cast<std::size_t>(n) - 1]; };
        SCOPED_TRACE(set + " level " + std::to_string(level + 1));
        const std::string word = line(1);
        EXPECT_GE(word.size(), 1u);
        EXPECT_LE(word.size(), 12u);
        for (const char c : word)
            EXPECT_TRUE(c == ' ' || (c >= 'A' && c <= 'Z')) << word;
        EXPECT_FALSE(line(2).empty());

        const std::string answerLine = line(7);
        ASSERT_EQ(answerLine.size(), 4u) << answerLine;
        for (const char c : answerLine)
            EXPECT_TRUE(IsDigit(c)) << answerLine;
        const int right = answerLine[0] - '0';
        ASSERT_GE(right, 1);
        ASSERT_LE(right, 4);
        EXPECT_FALSE(line(2 + right).empty()) << "the right answer is not offered";

        const int32_t blocks = rtl::StrToInt(line(8));
        EXPECT_GE(blocks, 1);
        EXPECT_LE(blocks, 65535);
    }
}

TEST(ShippedLevelSets, EveryLevelIsPlayable)
{
    ExpectPlayable("new", 30);
    ExpectPlayable("deti", 10);
}

TEST(ShippedLevelSets, WordsGrowThroughTheStandardSet)
{
    const std::vector<std::string> lines = ReadScrambledText(LevelsFolder() + "new.qvl", Key);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().size(), 3u);
    EXPECT_EQ(lines[lines.size() - 8].size(), 12u);
    for (std::size_t first = 0; first + 9 < lines.size(); first += 9)
        EXPECT_LE(lines[first].size(), lines[first + 9].size()) << lines[first];
}

TEST(ShippedLevelSets, ScoringFilesHoldOneRecord)
{
    for (const char* set : {"new", "deti"}) {
        const std::string path = LevelsFolder() + set + ".qvlb";
        EXPECT_EQ(rtl::LoadFileBytes(path).size(), LevelScoringSize) << set;
        EXPECT_NO_THROW(ReadLevelScoringFile(path)) << set;
    }
    EXPECT_EQ(EncodeLevelScoring(ReadLevelScoringFile(LevelsFolder() + "new.qvlb")), EncodeLevelScoring(TLevelScoring{}));
}

} // namespace
