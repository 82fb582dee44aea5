// The outcome of a level: what EndLevel opens, takes and starts.
#include "tests/misc/rules_fixture.h"

using namespace misc;

namespace {

// One EndLevel call: the level and lives before it, the code passed, the exact call log expected,
// and the level and lives after it. In the table, codes 1, 15 and 127 win, 254 means too few
// blocks and 255 too many, and 0, 128 and 253 do nothing beyond stopping the timer.
struct EndLevelCase {
    const char* name;
    uint8_t level;
    uint8_t lives;
    uint8_t code;
    std::vector<std::string> log;
    uint8_t levelAfter;
    uint8_t livesAfter;
    int livesAtWindow;   // -1: no window
};

// A set of three levels; the window adds 100 points before it closes.
const EndLevelCase endLevelCases[] = {
    {"won, more levels follow", 1, 2, 15, {"timer off", "otevri 0", "timer on"}, 2, 2, 2},
    {"won in row 1", 2, 2, 1, {"timer off", "otevri 0", "timer on"}, 3, 2, 2},
    {"won in the last level", 3, 2, 127, {"timer off", "otevri 5", "EndGame"}, 3, 2, 2},
    {"won beyond the set", 5, 2, 15, {"timer off"}, 5, 2, -1},
    {"too many blocks, lives left", 2, 2, 255, {"timer off", "otevri 2", "timer on"}, 2, 1, 1},
    {"too many blocks, no life left", 2, 0, 255, {"timer off", "otevri 1"}, 2, 0, 0},
    {"too few blocks, lives left", 2, 1, 254, {"timer off", "otevri 3", "timer on"}, 2, 0, 0},
    {"too few blocks, no life left", 2, 0, 254, {"timer off", "otevri 1"}, 2, 0, 0},
    {"code 0: no outcome", 2, 2, 0, {"timer off"}, 2, 2, -1},
    {"code 128: no outcome", 2, 2, 128, {"timer off"}, 2, 2, -1},
    {"code 253: no outcome", 2, 2, 253, {"timer off"}, 2, 2, -1},
    {"no game runs: nothing to show or start", 0, 2, 15, {"timer off"}, 0, 2, -1},
    {"no game runs, lost: nothing either", 0, 2, 255, {"timer off"}, 0, 2, -1},
};

} // namespace

TEST_F(RulesTest, EndLevelCarriesOutEachOutcome)
{
    for (const EndLevelCase& t : endLevelCases) {
        SCOPED_TRACE(t.name);
        // The loading is repeated on each pass so that levels 1 to 3 have records; level 5 lies
        // beyond the set and level 0 means no game runs.
        LoadLevels(3, "AB");
        ResetGameState();
        // The log is cleared after the setup so that only EndLevel's own calls are compared.
        calls::Reset();
        CurrentLevel = t.level;
        Lives = t.lives;
        Score = 500;
        // Seven is a marker: BlocksLeft keeps it only when no level is started.
        BlocksLeft = 7;
        int livesAtWindow = -1;
        // The window callback records Lives, which shows that a lost life is taken before the
        // window opens (too few blocks with one life: the window sees 0). It also adds 100, so a
        // final score of 600 proves the window opened and that the following level start kept the
        // score.
        calls::record.onOtevri = [&](TEndLevelMode) {
            livesAtWindow = Lives;
            Score += 100;
        };
        EndLevel(t.code);
        // Every case begins with "timer off". "timer on" follows only when a level starts again,
        // and "EndGame" follows the window after the last level.
        EXPECT_EQ(calls::record.log, t.log);
        EXPECT_EQ(CurrentLevel, t.levelAfter);
        EXPECT_EQ(Lives, t.livesAfter);
        EXPECT_EQ(livesAtWindow, t.livesAtWindow);
        EXPECT_EQ(Score, livesAtWindow >= 0 ? 600 : 500) << "a level start keeps the score";
        // An enabled timer is the sign that EndLevel started a level.
        const bool started = calls::record.timerEnabled;
        // A started level hands out its first block at once. For example, winning level 1 starts
        // level 2 with 10 + 2 = 12 blocks, which leaves 11.
        EXPECT_EQ(BlocksLeft, started ? spravalevelu::Levels[t.levelAfter].Blocks - 1 : 7);
    }
}

TEST_F(RulesTest, StartLevelZeroStartsANewGame)
{
    LoadLevels(2, "KOLO");
    // With a negative per-block value the new game's score starts at zero and then takes the first
    // block's points: 0 + (-3) = -3.
    spravalevelu::Levels[1].PointsPerBlock = -3;
    // On a new game, HighScore is taken from the recorded top score; the restart test below shows
    // that a restart keeps it.
    calls::record.topScore = 4321;
    Score = 999;
    Lives = 1;
    Board[3][17] = K('A');
    LeftBin[0] = bkGold;
    RightBinClosed = true;
    StartLevel(0);
    EXPECT_EQ(Score, -3);
    EXPECT_EQ(HighScore, 4321);
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(CurrentLevel, 1);
    // Level 1 has 10 + 1 = 11 blocks, minus the one handed out.
    EXPECT_EQ(BlocksLeft, 10);
    EXPECT_EQ(CurrentWord, "KOLO");
    EXPECT_EQ(CurrentWordLen, 4);
    EXPECT_EQ(StepInterval, 275);   // level 1 of 2
    EXPECT_EQ(BaseInterval, 275);
    EXPECT_EQ(rtl::DateTimeToMs(LastStepTime), nowMs);
    EXPECT_EQ(Board[3][17], 0);
    EXPECT_EQ(LeftBin[0], 0);
    EXPECT_FALSE(RightBinClosed);
    EXPECT_EQ(calls::record.log, std::vector<std::string>{"timer on"});
    // A 4-letter word starts its blocks in column 10, as in the start-column table of the
    // generator test.
    EXPECT_EQ(FallingBlock.Column, 10);
    EXPECT_EQ(FallingBlock.Row, 0);
}

TEST_F(RulesTest, RestartingALevelKeepsScoreAndLives)
{
    StartGame("AB");
    Score = 77;
    Lives = 2;
    HighScore = 5;
    calls::record.topScore = 9999;
    Board[10][17] = K('A');
    LeftBinClosed = true;
    RightBin[8] = K('B');
    // With a game running, StartLevel(1) clears the field and the bins but keeps Score, Lives and
    // HighScore, even though the recorded top score differs.
    StartLevel(1);
    EXPECT_EQ(Score, 77);
    EXPECT_EQ(Lives, 2);
    EXPECT_EQ(HighScore, 5);
    EXPECT_EQ(Board[10][17], 0);
    EXPECT_FALSE(LeftBinClosed);
    EXPECT_EQ(RightBin[8], 0);
    EXPECT_EQ(BlocksLeft, 10);
}

TEST_F(RulesTest, StartLevelRefusesANumberWithoutARecord)
{
    StartGame("AB");
    // A snapshot of the falling block, used to show that a refused StartLevel hands nothing out.
    const TFallingBlock before = FallingBlock;
    // Neither 101 nor 255 has a record here. Each one leaves the level, the block count and the
    // block as StartGame set them, and makes no calls.
    for (uint8_t n : {uint8_t{101}, uint8_t{255}}) {
        StartLevel(n);
        EXPECT_EQ(CurrentLevel, 1);
        EXPECT_EQ(BlocksLeft, 10);
        EXPECT_EQ(FallingBlock.Kind, before.Kind);
        EXPECT_TRUE(calls::record.log.empty());
    }
}

TEST_F(RulesTest, SoundEffectNeedsTheFileAndTheMenuSwitch)
{
    struct {
        bool loaded, checked, plays;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& t : cases) {
        calls::Reset();
        SoundsLoaded = t.loaded;
        calls::record.soundEffectsChecked = t.checked;
        PlaySoundEffect(6);
        EXPECT_EQ(calls::record.waves, t.plays ? std::vector<int>{6} : std::vector<int>{});
    }
}
