// The fall step: its time test, its drawing, and a block that is not on the field.
#include "tests/misc/rules_fixture.h"

using namespace misc;

TEST_F(RulesTest, StepNeedsTimeStrictlyPastTheInterval)
{
    StartGame("AB");
    FallingBlock = {K('K'), 11, 3};
    const int64_t last = rtl::DateTimeToMs(LastStepTime);
    nowMs = last + StepInterval;   // exactly the step moment
    FallStep();
    EXPECT_EQ(FallingBlock.Row, 3);
    EXPECT_EQ(rtl::DateTimeToMs(LastStepTime), last);
    nowMs += 1;
    FallStep();
    EXPECT_EQ(FallingBlock.Row, 4);
    EXPECT_EQ(rtl::DateTimeToMs(LastStepTime), nowMs);
    ASSERT_EQ(calls::record.draws.size(), 2u) << "drawn on every call";
    EXPECT_EQ(calls::record.draws[0].column, 11);
    EXPECT_EQ(calls::record.draws[0].row, 3);
    EXPECT_EQ(calls::record.draws[1].row, 4);
    EXPECT_EQ(calls::record.draws[1].kind, K('K'));
}

TEST_F(RulesTest, FastDropFallsOneRowPerFrame)
{
    StartGame("AB");
    StepInterval = 20;
    for (int frame = 1; frame <= 5; ++frame) {
        nowMs += 40;
        FallStep();
        EXPECT_EQ(FallingBlock.Row, frame);
    }
}

TEST_F(RulesTest, LandingDrawsTheNextBlockAndEndedLevelsStillDraw)
{
    StartGame("AB");
    LandAt(K('Q'), 10);
    EXPECT_EQ(Board[10][17], K('Q'));
    ASSERT_EQ(calls::record.draws.size(), 1u);
    EXPECT_EQ(calls::record.draws[0].row, 0) << "the new block, at row 0";

    BlocksLeft = 0;
    LandAt(K('R'), 11);
    EXPECT_EQ(calls::record.modes, std::vector<TEndLevelMode>{emTooFewBlocks});
    EXPECT_EQ(calls::record.draws.size(), 2u);
}

TEST_F(RulesTest, WonOrLostLevelStartsWithOneBlockHandedOut)
{
    StartGame("AB");
    SetColumn(10, "A");
    LandAt(K('B'), 11);
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(BlocksLeft, spravalevelu::Levels[2].Blocks - 1);
    EXPECT_EQ(Board[10][17], 0);

    Lives = 1;
    BlocksLeft = 0;
    LandAt(K('Q'), 11);
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(Lives, 0);
    EXPECT_EQ(BlocksLeft, spravalevelu::Levels[2].Blocks - 1);
}

// After the level's last block went into a side bin, NewBlock hands out nothing and the block
// stays where the throw left it. The level then ends at the next fall step, without waiting for
// the interval, and nothing of that block reaches the field.
TEST_F(RulesTest, LastBlockThrownIntoABinEndsTheLevelAtOnce)
{
    struct {
        const char* name;
        int8_t column;               // where the throw leaves the block
        std::string col10, col11;
        std::vector<TEndLevelMode> modes;
    } cases[] = {
        {"thrown right, no word", 12, "", "", {emTooFewBlocks}},
        {"thrown left, no word", 9, "", "", {emTooFewBlocks}},
        {"thrown right, the word stands below the throw's row", 12, "CA", "DB", {emQuestion}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        StartGame("AB");
        SetColumn(10, t.col10);
        SetColumn(11, t.col11);
        BlocksLeft = 0;
        RightBin[0] = FallingBlock.Kind;
        FallingBlock.Column = t.column;
        FallingBlock.Row = 4;
        NewBlock();
        FallStep();   // the interval has not passed
        EXPECT_EQ(calls::record.modes, t.modes);
        if (t.modes.front() == emTooFewBlocks) {
            EXPECT_EQ(Board[9][17], 0);
            EXPECT_EQ(Lives, 2);
        }
    }
}

TEST_F(RulesTest, LevelWithoutBlocksIsLostAtTheFirstStep)
{
    LoadLevels(2, "AB");
    spravalevelu::Levels[1].Blocks = 0;
    StartLevel(0);
    calls::Reset();
    FallStep();
    EXPECT_EQ(calls::record.modes, std::vector<TEndLevelMode>{emTooFewBlocks});
    for (int c = 0; c < BoardColumns; ++c)
        EXPECT_EQ(Column(c), "");
}

TEST_F(RulesTest, EmptyWordIsWonAtTheFirstStep)
{
    StartGame("");
    EXPECT_EQ(FallingBlock.Column, 12);
    FallStep();
    EXPECT_EQ(calls::record.modes, std::vector<TEndLevelMode>{emQuestion});
}

TEST_F(RulesTest, BlockPushedOffTheFieldVanishesWhileBlocksRemain)
{
    StartGame("ABCDEFGHIJKLM");   // 13 letters: no layout on the field
    EXPECT_EQ(FallingBlock.Column, 5);
    const uint16_t blocks = BlocksLeft;
    FallingBlock.Column = -1;
    FallStep();
    EXPECT_TRUE(calls::record.modes.empty());
    EXPECT_EQ(FallingBlock.Column, 5);
    EXPECT_EQ(BlocksLeft, blocks - 1);
    for (int i = 0; i < 1000 && calls::record.modes.empty(); ++i) {
        nowMs += 1000;
        FallStep();
    }
    EXPECT_EQ(calls::record.modes, std::vector<TEndLevelMode>{emTooFewBlocks});
}
