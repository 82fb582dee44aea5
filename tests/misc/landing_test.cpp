// Landing rules, pair rules and the end-of-level test after a landing.
#include <functional>

#include "tests/misc/rules_fixture.h"

using namespace misc;

namespace {

// One landing: the column before it, from the floor up; the falling kind; the level's PointsBA;
// the column after it; the points added; and the waves played, in order. The table shows a
// negative PointsBA scoring its size for each cell a column bomb clears (-128 on four cells gives
// 512), while zero or a positive value is a flat amount.
struct LandingCase {
    const char* name;
    std::string below;         // the column before, from the floor up
    uint8_t kind;
    int8_t pointsBA;
    std::string after;
    int32_t points;
    std::vector<int> waves;
};

// Default scoring: B->B 10, A->B 20, B->A 30, B1 10, B2 20, B3 30.
const LandingCase landingCases[] = {
    {"letter on the floor is stored", "", K('A'), -10, "A", 0, {0}},
    {"Z on Y removes both, B->A", "Y", K('Z'), -10, "", 30, {0, 1}},
    {"B on A removes both, B->A", "QA", K('B'), -10, "Q", 30, {0, 1}},
    {"A on B removes both, A->B", "B", K('A'), -10, "", 20, {0, 1}},
    {"Y on Z removes both, A->B", "Z", K('Y'), -10, "", 20, {0, 1}},
    {"A on Z is only stored: no wrap", "Z", K('A'), -10, "ZA", 0, {0}},
    {"Z on A is only stored: no wrap", "A", K('Z'), -10, "AZ", 0, {0}},
    {"A on C is only stored", "C", K('A'), -10, "CA", 0, {0}},
    {"E on E E leaves the bottom E", "EE", K('E'), -10, "E", 10, {0, 1}},
    {"F on E E: one pair only", "EE", K('F'), -10, "E", 30, {0, 1}},
    {"bomb 1 on the floor still scores", "", bkBomb1, -10, "", 10, {1}},
    {"bomb 1 clears one cell", "AB", bkBomb1, -10, "A", 10, {1}},
    {"bomb 2 on a run of one cell", "A", bkBomb2, -10, "", 20, {2}},
    {"bomb 2 clears two cells", "ABCD", bkBomb2, -10, "AB", 20, {2}},
    {"bomb 3 on the floor", "", bkBomb3, -10, "", 30, {3}},
    {"bomb 3 clears three cells", "ABCD", bkBomb3, -10, "A", 30, {3}},
    {"column bomb on an empty column, BA -10", "", bkColumnBomb, -10, "", 0, {4}},
    {"column bomb on an empty column, BA 7", "", bkColumnBomb, 7, "", 7, {4}},
    {"column bomb, four cells, BA -10", "ABCD", bkColumnBomb, -10, "", 40, {4}},
    {"column bomb, four cells, BA 7", "ABCD", bkColumnBomb, 7, "", 7, {4}},
    {"column bomb, four cells, BA 0", "ABCD", bkColumnBomb, 0, "", 0, {4}},
    {"column bomb, four cells, BA -128", "ABCD", bkColumnBomb, -128, "", 512, {4}},
    {"bin clearer acts as a column bomb", "AB", bkBinClearer, -10, "", 20, {4}},
    {"extra life vanishes", "A", bkExtraLife, -10, "A", 0, {}},
    {"slow-down vanishes", "A", bkSlowDown, -10, "A", 0, {}},
    {"silver vanishes", "A", bkSilver, -10, "A", 0, {}},
    {"gold vanishes", "A", bkGold, -10, "A", 0, {}},
    {"bronze vanishes", "A", bkBronze, -10, "A", 0, {}},
};

} // namespace

TEST_F(RulesTest, EachKindLandsByItsRule)
{
    for (const LandingCase& t : landingCases) {
        SCOPED_TRACE(t.name);
        // The word is twelve Qs, so no single column's change can complete it and no case ends the
        // level.
        StartGame("QQQQQQQQQQQQ");
        spravalevelu::Levels[1].PointsBA = t.pointsBA;
        SetColumn(7, t.below);
        Score = 1000;
        LandAt(t.kind, 7);
        EXPECT_EQ(Column(7), t.after);
        EXPECT_EQ(Score, 1000 + t.points);
        // Wave 0 plays for a letter that stays or forms a pair, wave 1 for the pair, waves 1 to 3
        // for bombs 1 to 3, and wave 4 for a column bomb or bin clearer. Medals, extra lives and
        // slow-downs play nothing.
        EXPECT_EQ(calls::record.waves, t.waves);
        EXPECT_TRUE(calls::record.modes.empty());
        // After any landing, the next block is handed out at row 0.
        EXPECT_EQ(FallingBlock.Row, 0) << "the next block is handed out";
    }
}

TEST_F(RulesTest, RowEatersRemoveTheLandingRowOnTheirSide)
{
    struct {
        uint8_t kind;
        std::string col0, col6;
    } cases[] = {
        {bkRowEaterLeft, "ABCE", "ABCDE"},
        {bkRowEaterRight, "ABCDE", "ABCE"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.kind);
        StartGame("QQQQQQQQQQQQ");
        SetColumn(0, "ABCDE");   // D stands in row 14, the landing row
        SetColumn(1, "AB");      // nothing in row 14: unchanged
        SetColumn(5, "XYZ");     // the eater lands in row 14
        SetColumn(6, "ABCDE");
        Score = 0;
        // The eater lands in row 14 of column 5 and is not stored. It empties row 14 on its side,
        // and the cells above drop one row, so ABCDE becomes ABCE. The score is unchanged and wave
        // 5 plays.
        LandAt(t.kind, 5);
        EXPECT_EQ(Column(0), t.col0);
        EXPECT_EQ(Column(1), "AB");
        EXPECT_EQ(Column(5), "XYZ");
        EXPECT_EQ(Column(6), t.col6);
        EXPECT_EQ(Score, 0);
        EXPECT_EQ(calls::record.waves, std::vector<int>{5});
    }
}

TEST_F(RulesTest, RowEaterInRowZeroOnlyEmptiesRowZeroOfItsColumns)
{
    StartGame("QQQQQQQQQQQQ");
    SetColumn(5, "ABABABABABABABABA");   // 17 cells: the eater lands in row 0
    SetColumn(4, "CDCDCDCDCDCDCDCDC");
    Board[2][0] = K('X');                // a stray cell in row 0, on the eater's side
    LandAt(bkRowEaterLeft, 5);
    EXPECT_EQ(Column(5), "ABABABABABABABABA");
    EXPECT_EQ(Column(4), "CDCDCDCDCDCDCDCDC");
    // Row 0 is emptied on the eater's side, including the stray cell. Column 4 stays as it was
    // because its row 0 was already empty, and column 5 keeps its 17 cells.
    EXPECT_EQ(Board[2][0], 0);
    EXPECT_TRUE(calls::record.modes.empty()) << "row 0 is empty again, blocks are left";
}

namespace {

// One landing that may end the level: the word, the columns set up beforehand, the kind landing
// and its column, the blocks left, the windows expected, and the score seen when the window opens.
// A won word takes precedence over a letter in row 0, and a letter in row 0 over running out of
// blocks.
struct OutcomeCase {
    const char* name;
    std::string word;
    std::vector<std::pair<int, std::string>> columns;
    uint8_t kind;
    int column;
    uint16_t blocksLeft;
    std::vector<TEndLevelMode> modes;
    int32_t scoreAtWindow;   // Score when the window opens (from 0)
};

// A column of 17 cells leaves only row 0 free, so a block landing on it fills row 0.
const std::string tallC = "CDCDCDCDCDCDCDCDC";   // 17 cells: a block lands in row 0

// In the row-eater case, the eater lands in row 16 of column 10 and removes X from column 11, so C
// drops to row 16 and that row reads A, empty, C. The bomb case shows that only the landing row is
// tested: row 17 ends up reading A, empty, B, yet no window opens.
const OutcomeCase outcomeCases[] = {
    {"the landing completes the word", "AB", {{10, "A"}}, K('B'), 11, 5, {emQuestion}, 0},
    {"the last block completes the word", "AB", {{10, "A"}}, K('B'), 11, 0, {emQuestion}, 0},
    {"word and a letter in row 0: won", "A", {{11, tallC}}, K('A'), 11, 5, {emQuestion}, 0},
    {"a letter in row 0: too many", "Q", {{11, tallC}}, K('A'), 11, 5, {emTooManyBlocks}, 0},
    {"row 0 after the last block: too many, not too few", "Q", {{11, tallC}}, K('A'), 11, 0,
     {emTooManyBlocks}, 0},
    {"the last block without the word: too few", "AB", {}, K('Q'), 11, 0, {emTooFewBlocks}, 0},
    {"the word below the landing row goes unnoticed", "AB", {{10, "A"}, {11, "B"}}, K('Q'), 10, 5,
     {}, 0},
    {"a row eater completing the word adds 5000 first", "A C", {{9, "ZA"}, {10, "Z"}, {11, "ZXC"}},
     bkRowEaterRight, 10, 5, {emQuestion}, 5000},
    {"a bomb emptying the word's space below it goes unnoticed", "A B",
     {{9, "A"}, {10, "Q"}, {11, "B"}}, bkBomb1, 10, 5, {}, 0},
};

} // namespace

TEST_F(RulesTest, LandingEndsTheLevelByTheFirstMatchingTest)
{
    for (const OutcomeCase& t : outcomeCases) {
        SCOPED_TRACE(t.name);
        StartGame(t.word);
        for (const auto& [c, letters] : t.columns)
            SetColumn(c, letters);
        BlocksLeft = t.blocksLeft;
        Score = 0;
        int32_t scoreAtWindow = -1;
        // Records the score at the moment the window opens, after any points the landing added.
        calls::record.onOtevri = [&](TEndLevelMode) { scoreAtWindow = Score; };
        LandAt(t.kind, t.column);
        EXPECT_EQ(calls::record.modes, t.modes);
        if (!t.modes.empty()) {
            EXPECT_EQ(scoreAtWindow, t.scoreAtWindow);
            // The timer is stopped before anything else happens.
            EXPECT_EQ(calls::record.log.front(), "timer off");
        }
    }
}

TEST_F(RulesTest, WordInRowMatchesCharactersToCells)
{
    // Each case gives a word, the row-17 cells right-aligned so they end in column 11, and whether
    // WordInRow matches. A space, like '@', wants an empty cell.
    struct {
        const char* word;
        std::vector<uint8_t> row17;   // the cells under the word, left to right
        bool matches;
    } cases[] = {
        {"AB", {K('A'), K('B')}, true},
        {"KOLOBEZKA", {K('K'), K('O'), K('L'), K('O'), K('B'), K('E'), K('Z'), K('K'), K('A')}, true},
        {"AB", {K('A'), K('C')}, false},
        {"A B", {K('A'), 0, K('B')}, true},
        {"A B", {K('A'), K('Q'), K('B')}, false},
        {"A@B", {K('A'), 0, K('B')}, true},    // '@' is 64: it wants an empty cell
        {"aB", {K('A'), K('B')}, false},       // lower case matches no cell
        {"", {}, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.word);
        ResetGameState();
        CurrentWord = t.word;
        CurrentWordLen = static_cast<uint8_t>(CurrentWord.size());
        for (std::size_t i = 0; i < t.row17.size(); ++i)
            Board[12 - t.row17.size() + i][17] = t.row17[i];
        EXPECT_EQ(WordInRow(17), t.matches);
        // WordInRow leaves Score alone.
        EXPECT_EQ(Score, 0);
    }
}

TEST_F(RulesTest, WordWiderThanTheFieldNeverMatches)
{
    // Thirteen spaces would match an empty row, but they are wider than the 12 columns left of
    // column 12.
    CurrentWord = std::string(13, ' ');
    CurrentWordLen = 13;
    EXPECT_FALSE(WordInRow(17));
    // A length field longer than the text still gives no match.
    CurrentWordLen = 20;   // longer than the text itself
    EXPECT_FALSE(WordInRow(0));
}
