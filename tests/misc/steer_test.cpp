// The input step's moves without a window: sideways moves, the fall speed and the throws into
// the side bins.
#include <cstring>

#include "tests/misc/rules_fixture.h"

using namespace misc;

namespace {

// One row of the steering table: the word and block position set before the step, the keys held,
// the cells to fill with Q blocks first, and what the block and the first bin slots look like
// after one SteerBlock call.
struct SteerCase {
    const char* name;
    std::string word;
    int8_t column;
    uint8_t row;
    bool right, left;
    std::vector<std::pair<int, int>> occupied;   // column, row
    // Checked only when nothing is thrown; a thrown block is checked against the start column
    // instead.
    int8_t columnAfter;
    int leftSlot0, rightSlot0;                   // kind in slot 0 afterwards
};

// The block is an E; the word AB stands in columns 10 and 11, a twelve-letter word in all.
const SteerCase steerCases[] = {
    {"right into an empty cell", "AB", 10, 8, true, false, {}, 11, 0, 0},
    {"right into an occupied cell stays", "AB", 10, 8, true, false, {{11, 8}}, 10, 0, 0},
    {"left and right: right and back", "AB", 10, 8, true, true, {}, 10, 0, 0},
    {"left and right with right blocked: left", "ABCDEFGHIJKL", 5, 8, true, true, {{6, 8}}, 4, 0, 0},
    {"left and right in column 11: out and back", "AB", 11, 8, true, true, {{10, 8}}, 11, 0, 0},
    {"right from column 11 away from the opening: back", "AB", 11, 8, true, false, {}, 11, 0, 0},
    {"left from the first column away from the opening: back", "AB", 10, 3, false, true, {}, 10, 0, 0},
    {"right from column 11 at row 4: into the right bin", "AB", 11, 4, true, false, {}, 10, 0, K('E')},
    {"left from the first column at row 5: into the left bin", "AB", 10, 5, false, true, {}, 10, K('E'), 0},
    {"a twelve-letter word: left of column 0 into the left bin", "ABCDEFGHIJKL", 0, 4, false, true, {},
     6, K('E'), 0},
    {"an occupied cell on the left keeps the block", "ABCDEFGHIJKL", 3, 8, false, true, {{2, 8}}, 3, 0, 0},
};

} // namespace

TEST_F(RulesTest, SteeringMovesOneColumnAndThrowsAtTheOpenings)
{
    for (const SteerCase& t : steerCases) {
        SCOPED_TRACE(t.name);
        // Each case starts a fresh game so the bins, the board and the recorded sounds begin
        // empty.
        StartGame(t.word);
        for (auto [c, r] : t.occupied)
            Board[c][r] = K('Q');
        FallingBlock = {K('E'), t.column, t.row};
        const uint16_t blocksBefore = BlocksLeft;
        // One call with the down key released. For example, with both keys held in column 10 the
        // block goes right to 11 and back to 10, while in column 5 with column 6 filled only the
        // left move happens, ending in column 4.
        SteerBlock(t.right, t.left, false);
        EXPECT_EQ(LeftBin[0], t.leftSlot0);
        EXPECT_EQ(RightBin[0], t.rightSlot0);
        // A throw is recognised by a nonzero first slot in either bin.
        const bool thrown = t.leftSlot0 != 0 || t.rightSlot0 != 0;
        EXPECT_EQ(BlocksLeft, thrown ? blocksBefore - 1 : blocksBefore) << "a throw hands out the next block";
        if (thrown) {
            EXPECT_EQ(FallingBlock.Row, 0);
            // A throw hands out the next block at row 0 in the word's start column and plays sound
            // 0 once.
            EXPECT_EQ(FallingBlock.Column, StartColumn(CurrentWordLen));
            EXPECT_EQ(calls::record.waves, std::vector<int>{0});
        } else {
            EXPECT_EQ(FallingBlock.Column, t.columnAfter);
            EXPECT_EQ(FallingBlock.Row, t.row);
            EXPECT_TRUE(calls::record.waves.empty());
        }
    }
}

TEST_F(RulesTest, DownSetsTheFastStepUntilReleased)
{
    StartGame("AB");
    BaseInterval = 333;
    FallingBlock = {K('E'), 10, 8};
    // Holding down sets the fast step of 20 whatever BaseInterval is, and releasing it brings back
    // 333.
    SteerBlock(false, false, true);
    EXPECT_EQ(StepInterval, 20);
    SteerBlock(false, false, false);
    EXPECT_EQ(StepInterval, 333);
}

TEST_F(RulesTest, AClosedBinTakesNothing)
{
    StartGame("AB");
    RightBinClosed = true;
    // Even a clearer, which would empty an open bin, is refused by a closed one.
    FallingBlock = {bkBinClearer, 11, 4};
    SteerBlock(true, false, false);
    EXPECT_EQ(FallingBlock.Column, 11);
    EXPECT_EQ(RightBin[0], 0);
    EXPECT_TRUE(calls::record.waves.empty());
}

// Sound 0 for every throw, then 4 for a clearer, 6 for the block that fills slot 8.
TEST_F(RulesTest, ThrowsFillTheBinFromTheBottomCloseItAndAClearerEmptiesIt)
{
    StartGame("AB");
    // Eight throws, one per slot 0 to 7 from the bottom, leaving the top slot free.
    for (int s = 0; s < BinSlots - 1; ++s) {
        FallingBlock = {static_cast<uint8_t>(K('A') + s), 11, 4};
        EXPECT_TRUE(Throw(RightBin, RightBinClosed));
        EXPECT_EQ(RightBin[s], K('A') + s);
    }
    EXPECT_FALSE(RightBinClosed);
    EXPECT_EQ(calls::record.waves, std::vector<int>(8, 0));

    calls::record.waves.clear();
    FallingBlock = {bkBinClearer, 11, 4};
    // The left bin gets the same eight blocks, so the clearer empties it while the right bin keeps
    // its blocks for the last throw.
    std::memcpy(LeftBin, RightBin, sizeof LeftBin);
    EXPECT_TRUE(Throw(LeftBin, LeftBinClosed));
    EXPECT_EQ(calls::record.waves, (std::vector<int>{0, 4}));
    for (int s = 0; s < BinSlots; ++s)
        EXPECT_EQ(LeftBin[s], 0) << "slot " << s;
    EXPECT_FALSE(LeftBinClosed);

    calls::record.waves.clear();
    FallingBlock = {bkGold, 11, 4};
    // The gold block fills slot 8, the last one; that closes the bin and plays sound 6 after sound
    // 0.
    EXPECT_TRUE(Throw(RightBin, RightBinClosed));
    EXPECT_EQ(RightBin[8], bkGold);
    EXPECT_TRUE(RightBinClosed);
    EXPECT_EQ(calls::record.waves, (std::vector<int>{0, 6}));
}

TEST_F(RulesTest, AFullBinNotMarkedClosedIsClosedAndTakesNothing)
{
    StartGame("AB");
    // Every slot is filled while the closed flag stays false, so Throw has to notice the bin is
    // full by itself.
    std::memset(RightBin, K('Z'), sizeof RightBin);
    FallingBlock = {K('E'), 11, 4};
    const uint16_t blocksBefore = BlocksLeft;
    // The refusal also sets the flag, takes no block from BlocksLeft and plays no sound.
    EXPECT_FALSE(Throw(RightBin, RightBinClosed));
    EXPECT_TRUE(RightBinClosed);
    EXPECT_EQ(BlocksLeft, blocksBefore);
    EXPECT_TRUE(calls::record.waves.empty());
}

// With no block left the thrown block stays outside the word's columns.
TEST_F(RulesTest, TheLastBlockThrownStaysWhereTheThrowLeftIt)
{
    StartGame("AB");
    BlocksLeft = 0;
    FallingBlock = {K('E'), 10, 4};
    // With no next block, the left throw from column 10 leaves the block in column 9, and the
    // right throw from column 11 leaves it in column 12.
    SteerBlock(false, true, false);
    EXPECT_EQ(LeftBin[0], K('E'));
    EXPECT_EQ(FallingBlock.Column, 9);
    FallingBlock = {K('E'), 11, 5};
    SteerBlock(true, false, false);
    EXPECT_EQ(RightBin[0], K('E'));
    EXPECT_EQ(FallingBlock.Column, 12);
}
