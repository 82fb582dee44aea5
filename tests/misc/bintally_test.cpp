// The bin tally after a won level, without the window: medals, extra lives and the score.
#include <cstring>

#include "tests/misc/rules_fixture.h"

using namespace misc;

namespace {

// One tally scenario: the kinds placed in each bin by slot, the lives and score going in, and the
// score and lives expected after TallyBins. In the first case two golds and a silver give 200 +
// 200 + 100 = 500.
struct TallyCase {
    const char* name;
    std::vector<std::pair<int, uint8_t>> left;    // slot, kind
    std::vector<std::pair<int, uint8_t>> right;
    uint8_t lives;
    int32_t scoreBefore;
    int32_t score;
    uint8_t livesAfter;
};

// Gold 200, silver 100, bronze 50.
const TallyCase tallyCases[] = {
    {"gold at both bottoms, silver at the left top", {{0, bkGold}, {8, bkSilver}}, {{0, bkGold}}, 3, 0, 500, 3},
    {"bronze; letters, bombs, clearers and slow-downs count nothing",
     {{0, bkSlowDown}, {1, K('A')}, {2, bkBinClearer}}, {{0, bkBomb1}, {4, bkBronze}}, 3, 0, 50, 3},
    {"two extra lives from four stop at five", {{0, bkExtraLife}}, {{0, bkExtraLife}}, 4, 0, 0, 5},
    {"five lives stay five", {{3, bkExtraLife}}, {}, 5, 0, 0, 5},
    {"empty bins add nothing", {}, {}, 3, 700, 700, 3},
    {"the sum wraps as 32-bit arithmetic", {{0, bkGold}}, {}, 3, INT32_MAX, INT32_MIN + 199, 3},
};

} // namespace

TEST_F(RulesTest, BinTallyCountsMedalsAndLivesAndKeepsTheBins)
{
    for (const TallyCase& t : tallyCases) {
        SCOPED_TRACE(t.name);
        // StartGame starts a new game at level 1 and clears the call log, which also empties both
        // bins, so each case sees only its own slots.
        StartGame("AB");
        TLevel& level = spravalevelu::Levels[1];
        // Level 1's medal values are overwritten so that the table's numbers hold whatever the
        // default scoring gives.
        level.PointsGold = 200;
        level.PointsSilver = 100;
        level.PointsBronze = 50;
        for (auto [slot, kind] : t.left)
            LeftBin[slot] = kind;
        for (auto [slot, kind] : t.right)
            RightBin[slot] = kind;
        // The bins are copied before the tally so that the memcmp checks below can show that
        // TallyBins leaves every slot unchanged.
        uint8_t left[BinSlots];
        uint8_t right[BinSlots];
        std::memcpy(left, LeftBin, sizeof left);
        std::memcpy(right, RightBin, sizeof right);
        Lives = t.lives;
        Score = t.scoreBefore;
        TallyBins();
        // The sum wraps in 32 bits: INT32_MAX + 200 becomes INT32_MIN + 199.
        EXPECT_EQ(Score, t.score);
        // Each extra life adds one, up to five: 4 + 2 stops at 5.
        EXPECT_EQ(Lives, t.livesAfter);
        EXPECT_EQ(std::memcmp(left, LeftBin, sizeof left), 0);
        EXPECT_EQ(std::memcmp(right, RightBin, sizeof right), 0);
        EXPECT_TRUE(calls::record.log.empty()) << "the tally opens no window";
    }
}

TEST_F(RulesTest, BinTallyOfALevelPastTheRecordsCountsLivesOnly)
{
    StartGame("AB");
    // Level 200 has no level record, so the gold counts nothing, but the extra life still takes
    // Lives from 2 to 3.
    CurrentLevel = 200;
    LeftBin[0] = bkGold;
    RightBin[0] = bkExtraLife;
    Lives = 2;
    Score = 10;
    TallyBins();
    EXPECT_EQ(Score, 10);
    EXPECT_EQ(Lives, 3);
}
