#include "platform/rtl/cp1250.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/strtoint.h"
#include "shared/levelscoring.h"
#include "shared/scrambledtext.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr uint8_t Key = TextScrambleByte;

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

// The letters of a Windows-1250 text as the word on the field spells them: capitals without
// diacritics, nothing else.
std::string AsBuilt(const std::string& text)
{
    static const std::string withMarks = "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E";
    static const std::string plain = "ACDEEINORSTUUYZ";
    std::string letters;
    for (const char c : rtl::AnsiUpperCase(text)) {
        const std::size_t marked = withMarks.find(c);
        if (marked != std::string::npos)
            letters += plain[marked];
        else if (c >= 'A' && c <= 'Z')
            letters += c;
    }
    return letters;
}

// The quiz asks something the player has not just built, and its right answers follow no
// pattern: every offered place is right somewhere (the fourth too) and no run of eight levels
// repeats with a period of four levels or less.
TEST(ShippedLevelSets, RightAnswersAreNeitherTheWordNorAPattern)
{
    for (const char* set : {"new", "deti"}) {
        SCOPED_TRACE(set);
        const std::vector<std::string> lines = ReadScrambledText(LevelsFolder() + set + ".qvl", Key);
        std::vector<int> right;
        bool fourOffered = false;
        for (std::size_t first = 0; first + 7 < lines.size(); first += 9) {
            const int r = lines[first + 6][0] - '0';
            ASSERT_GE(r, 1);
            ASSERT_LE(r, 4);
            right.push_back(r);
            fourOffered = fourOffered || !lines[first + 5].empty();
            EXPECT_NE(AsBuilt(lines[first + 1 + static_cast<std::size_t>(r)]), AsBuilt(lines[first])) << lines[first];
        }
        for (int place = 1; place <= (fourOffered ? 4 : 3); ++place)
            EXPECT_NE(std::count(right.begin(), right.end(), place), 0) << "answer " << place << " is never right";
        for (std::size_t period = 1; period <= 4; ++period)
            for (std::size_t start = 0; start + 8 <= right.size(); ++start) {
                bool repeats = true;
                for (std::size_t i = start + period; i < start + 8; ++i)
                    repeats = repeats && right[i] == right[i - period];
                EXPECT_FALSE(repeats) << "levels " << start + 1 << " to " << start + 8 << " repeat every " << period;
            }
    }
    EXPECT_EQ(AsBuilt("Ml\xE9\xE8n\xE1 dr\xE1ha"), "MLECNADRAHA");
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
