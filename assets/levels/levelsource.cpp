/*
 * Turns a level-set source into the game's plain lines, one group per level. BuildLevelLines
 * parses the blocks, checks the level count and gives each level a SourcePlace with its number.
 * LevelLines gathers the level's entries through CollectEntries, then emits the word, the
 * question, four answer slots, the right-answer line and the block count, each checked and
 * converted by ToGameText or ParseNumber. Any fault raises SourceError through RaiseSourceError,
 * naming file, line and level, so no partial result is returned.
 */
#include "assets/levels/levelsource.h"

#include "assets/levels/blocksource.h"
#include "assets/levels/sourcevalues.h"

#include <map>

namespace {

constexpr std::size_t MaxWordLength = 12;  // the width of the field
constexpr std::size_t MaxAnswers = 4;
constexpr std::size_t MaxLevels = 100;     // the game holds no more
const char* const Separator = "-----";

struct LevelEntries {
    // These keys may appear once each. Answers are kept apart because they repeat and their order
    // is kept.
    std::map<std::string, SourceEntry> single;   // word, question, right, points, blocks
    std::vector<SourceEntry> answers;
};

LevelEntries CollectEntries(const SourceBlock& block, SourcePlace place)
{
    static const char* const SingleKeys[] = {"word", "question", "right", "points", "blocks"};
    LevelEntries entries;
    for (const SourceEntry& entry : block.entries) {
        // place is a copy, so moving its line to each entry points errors at that entry. After the
        // loop it holds the last entry's line, which the missing-key error below then reports.
        place.line = entry.line;
        if (entry.key == "answer") {
            if (entries.answers.size() == MaxAnswers)
                RaiseSourceError(place, "more than four answers");
            entries.answers.push_back(entry);
            continue;
        }
        bool known = false;
        // Comparison is exact and case-sensitive, so "Word" is an unknown key.
        for (const char* key : SingleKeys)
            known = known || entry.key == key;
        if (!known)
            RaiseSourceError(place, "unknown key \"" + entry.key + "\"");
        // emplace leaves the first entry in place and returns false in second for a repeated key.
        if (!entries.single.emplace(entry.key, entry).second)
            RaiseSourceError(place, "\"" + entry.key + "\" given twice");
    }
    for (const char* key : SingleKeys) {
        if (entries.single.find(key) == entries.single.end())
            RaiseSourceError(place, "no \"" + std::string(key) + "\"");
    }
    return entries;
}

std::string CheckedWord(const SourceEntry& entry, const SourcePlace& place, uint8_t key)
{
    const std::string& word = entry.value;
    if (word.empty())
        RaiseSourceError(place, "the word is empty");
    if (word.size() > MaxWordLength)
        RaiseSourceError(place, "the word \"" + word + "\" is longer than 12 characters");
    for (const char c : word) {
        // Only ASCII capitals and space pass, so lowercase or accented letters fail here, before
        // ToGameText is reached.
        if (c != ' ' && (c < 'A' || c > 'Z'))
            RaiseSourceError(place, "the word \"" + word + "\" holds a character other than A-Z and space");
    }
    return ToGameText(place, "the word", word, key);
}

// The right answer and its points as the game reads them: one digit, then three.
std::string AnswerLine(const LevelEntries& entries, SourcePlace place)
{
    const SourceEntry& right = entries.single.at("right");
    place.line = right.line;
    // The range runs from 1 to the number of answers given, so with three answers "right: 4"
    // fails.
    const auto number = ParseNumber(right.value, 1, static_cast<int32_t>(entries.answers.size()));
    if (!number)
        RaiseSourceError(place, "right answer \"" + right.value + "\" is not among the " +
                                    std::to_string(entries.answers.size()) + " answers offered");

    const SourceEntry& points = entries.single.at("points");
    place.line = points.line;
    const auto value = ParseNumber(points.value, 0, 999);
    if (!value)
        RaiseSourceError(place, "points \"" + points.value + "\" must be a number from 0 to 999");

    // The one-digit answer number is followed by the points padded to three digits: right 2 and
    // points 50 give "2050". The padding count cannot go negative because the points are at most
    // 999.
    std::string digits = std::to_string(*value);
    return std::to_string(*number) + std::string(3 - digits.size(), '0') + digits;
}

std::string BlocksLine(const SourceEntry& entry, const SourcePlace& place)
{
    const auto value = ParseNumber(entry.value, 1, 65535);
    if (!value)
        RaiseSourceError(place, "blocks \"" + entry.value + "\" must be a number from 1 to 65535");
    return std::to_string(*value);
}

std::vector<std::string> LevelLines(const SourceBlock& block, SourcePlace place, uint8_t key)
{
    const LevelEntries entries = CollectEntries(block, place);
    // Builds a place carrying one key's own line, so errors about word, question or blocks point
    // at that line rather than at the block's first.
    auto at = [&](const std::string& name) {
        SourcePlace here = place;
        here.line = entries.single.at(name).line;
        return here;
    };
    std::vector<std::string> lines;
    lines.push_back(CheckedWord(entries.single.at("word"), at("word"), key));

    const SourceEntry& question = entries.single.at("question");
    if (question.value.empty())
        RaiseSourceError(at("question"), "the question is empty");
    lines.push_back(ToGameText(at("question"), "the question", question.value, key));

    if (entries.answers.empty())
        RaiseSourceError(place, "no answer offered");
    // Always four answer lines: missing answers become empty strings, so every level takes the
    // same number of lines.
    for (std::size_t i = 0; i < MaxAnswers; ++i) {
        if (i >= entries.answers.size()) {
            lines.emplace_back();
            continue;
        }
        SourcePlace here = place;
        here.line = entries.answers[i].line;
        const std::string what = "answer " + std::to_string(i + 1);
        if (entries.answers[i].value.empty())
            RaiseSourceError(here, what + " is empty");
        lines.push_back(ToGameText(here, what, entries.answers[i].value, key));
    }
    lines.push_back(AnswerLine(entries, place));
    lines.push_back(BlocksLine(entries.single.at("blocks"), at("blocks")));
    return lines;
}

} // namespace

std::vector<std::string> BuildLevelLines(const std::string& fileName, const std::string& text, uint8_t key)
{
    const std::vector<SourceBlock> blocks = ParseBlocks(fileName, text);
    if (blocks.empty())
        throw SourceError(fileName + ": no level");
    if (blocks.size() > MaxLevels)
        throw SourceError(fileName + ": more than 100 levels");

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The separator goes only between levels, never before the first or after the last.
        if (i > 0)
            lines.emplace_back(Separator);
        // Levels count from 1 in error prefixes, since level 0 would drop the level part. The line
        // is the block's first entry.
        const SourcePlace place{fileName, blocks[i].line, static_cast<int>(i) + 1};
        for (std::string& line : LevelLines(blocks[i], place, key))
            lines.push_back(std::move(line));
    }
    return lines;
}
