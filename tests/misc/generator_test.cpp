// The block generator: the kind tree, its shares, the slow-down rule and the start column.
#include <cmath>
#include <map>

#include "tests/misc/rules_fixture.h"

using namespace misc;

namespace {

using Draws = std::vector<std::pair<uint32_t, uint32_t>>;   // (k, the value drawn below k)

// A seed from which the generator's first draws give exactly `draws`.
uint32_t SeedGiving(const Draws& draws)
{
    // A brute-force scan upward from seed 0: the first seed whose successive draws equal every
    // listed value is returned. The 50 million bound ends the search with a failure instead of
    // looping on.
    for (uint32_t seed = 0; seed < 50'000'000; ++seed) {
        // Each Random call in the inner loop continues from the seed set here, so the listed draws
        // are checked in their order.
        rtl::RandSeed = seed;
        bool fits = true;
        for (const auto& [k, value] : draws)
            if (rtl::Random(k) != value) {
                fits = false;
                break;
            }
        if (fits)
            return seed;
    }
    ADD_FAILURE() << "no seed found";
    // After the failure is recorded, seed 0 is returned, so the kind check of that case most
    // likely fails as well.
    return 0;
}

// One path through the kind tree: the draws (range, value) that NewBlock makes, in order, and the
// kind they lead to. For example, 9 below 10, then 0 below 20, then 0 below 5 gives an extra life.
// Values 12, 14, 15, 16 and 19 below 20 end the path after two draws, with no third draw.
struct TreeCase {
    Draws draws;
    uint8_t kind;
};

const TreeCase treeCases[] = {
    {{{10, 0}, {6, 0}}, K('A')},
    {{{10, 1}, {6, 1}}, K('E')},
    {{{10, 2}, {6, 5}}, K('Y')},
    {{{10, 3}, {10, 0}, {6, 0}}, K('T')},
    {{{10, 8}, {10, 4}, {6, 5}}, K('M')},
    {{{10, 5}, {10, 5}, {8, 0}}, K('R')},
    {{{10, 3}, {10, 6}, {8, 3}}, K('P')},
    {{{10, 6}, {10, 7}, {8, 7}}, K('Z')},
    {{{10, 4}, {10, 8}, {6, 0}}, K('Q')},
    {{{10, 7}, {10, 9}, {6, 5}}, K('X')},
    {{{10, 9}, {20, 0}, {5, 0}}, bkExtraLife},
    {{{10, 9}, {20, 7}, {5, 1}}, bkSilver},
    {{{10, 9}, {20, 3}, {5, 2}}, bkGold},
    {{{10, 9}, {20, 5}, {5, 3}}, bkBronze},
    {{{10, 9}, {20, 1}, {5, 4}}, bkSlowDown},
    {{{10, 9}, {20, 8}, {2, 0}}, bkBomb1},
    {{{10, 9}, {20, 11}, {2, 1}}, bkRowEaterLeft},
    {{{10, 9}, {20, 12}}, bkBomb3},
    {{{10, 9}, {20, 14}}, bkBomb3},
    {{{10, 9}, {20, 15}}, bkColumnBomb},
    {{{10, 9}, {20, 16}}, bkColumnBomb},
    {{{10, 9}, {20, 17}, {2, 0}}, bkBomb2},
    {{{10, 9}, {20, 18}, {2, 1}}, bkRowEaterRight},
    {{{10, 9}, {20, 19}}, bkBinClearer},
};

} // namespace

TEST_F(RulesTest, KindTreeFollowsTheDraws)
{
    StartGame("AB");
    for (const TreeCase& t : treeCases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(t.kind));
        const uint32_t seed = SeedGiving(t.draws);
        // The found seed is the one the reseed source hands back, so NewBlock's draws follow the
        // path of this case.
        rtl::SetReseedSource([seed] { return seed; });
        // Any positive count lets NewBlock hand out a block.
        BlocksLeft = 5;
        NewBlock();
        EXPECT_EQ(FallingBlock.Kind, t.kind);
    }
}

TEST_F(RulesTest, KindSharesOverALargeSample)
{
    // The expected share of each kind in percent. The twelve letters at 5, eight at 2.25, six at 2
    // and the specials together add up to 60 + 18 + 12 + 10 = 100.
    const std::map<uint8_t, double> shares = {
        {K('A'), 5}, {K('E'), 5}, {K('I'), 5}, {K('O'), 5}, {K('U'), 5}, {K('Y'), 5},
        {K('T'), 5}, {K('K'), 5}, {K('L'), 5}, {K('V'), 5}, {K('N'), 5}, {K('M'), 5},
        {K('R'), 2.25}, {K('S'), 2.25}, {K('D'), 2.25}, {K('P'), 2.25},
        {K('J'), 2.25}, {K('C'), 2.25}, {K('B'), 2.25}, {K('Z'), 2.25},
        {K('Q'), 2}, {K('W'), 2}, {K('F'), 2}, {K('G'), 2}, {K('H'), 2}, {K('X'), 2},
        {bkExtraLife, 0.8}, {bkBomb1, 1}, {bkBomb2, 0.5}, {bkBomb3, 1.5}, {bkColumnBomb, 1},
        {bkSlowDown, 0.8}, {bkRowEaterLeft, 1}, {bkRowEaterRight, 0.5}, {bkSilver, 0.8},
        {bkGold, 0.8}, {bkBronze, 0.8}, {bkBinClearer, 0.5},
    };
    StartGame("AB");
    uint64_t state = 0x9E3779B97F4A7C15u;
    // A fresh, well-spread seed for each block, so the 300000 samples behave as independent draws.
    rtl::SetReseedSource([&state] {   // splitmix64: well spread seeds
        uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return static_cast<uint32_t>(z ^ (z >> 31));
    });
    constexpr int samples = 300'000;
    std::map<uint8_t, int> counts;
    for (int i = 0; i < samples; ++i) {
        // BlocksLeft is reset to 1 before each call so that every call hands out a block.
        BlocksLeft = 1;
        NewBlock();
        ++counts[FallingBlock.Kind];
    }
    double total = 0;
    for (const auto& [kind, percent] : shares) {
        const double p = percent / 100;
        // The tolerance is five binomial standard deviations. For p = 0.05 it is 5 * sqrt(0.05 *
        // 0.95 / 300000), about 0.002.
        const double tolerance = 5 * std::sqrt(p * (1 - p) / samples);
        EXPECT_NEAR(counts[kind] / double(samples), p, tolerance) << "kind " << int(kind);
        // Only the listed kinds are summed, so a total equal to the sample count means no other
        // kind was drawn.
        total += counts[kind];
    }
    EXPECT_EQ(total, samples) << "no kind outside the table";
}

TEST_F(RulesTest, SlowDownTakesAnEarlierLevelsInterval)
{
    // Each case gives the level, the number of slow-down blocks in the bins, and the BaseInterval
    // expected after NewBlock. With the six intervals listed below, level 6 with 1, 2 or 3
    // slow-downs takes the intervals of levels 5, 4 and 3 (125, 200 and 275), and level 4 with 3
    // takes level 1's 425. Level 3, and four or more slow-downs, leave the 777 in place.
    struct {
        uint8_t level;
        int slowDowns;
        uint16_t base;
    } cases[] = {
        {3, 2, 777},   // levels 1 to 3: no effect
        {4, 0, 200},   // the level's own interval
        {4, 3, 425},
        {6, 1, 125},
        {6, 2, 200},
        {6, 3, 275},
        {6, 4, 777},   // four or more: the value stays
        {6, 9, 777},
    };
    // Six levels: 425, 350, 275, 200, 125, 50 ms.
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(t.level) << ", " << t.slowDowns);
        // Both cases are run to show that the slow-down applies even when no block is handed out.
        for (bool blocksLeft : {true, false}) {
            LoadLevels(6, "AB");
            ResetGameState();
            CurrentLevel = t.level;
            // The slow-downs alternate between right slot 0, left slot 0, right slot 1 and so on,
            // so they are counted across both bins.
            for (int i = 0; i < t.slowDowns; ++i) {
                uint8_t* bin = i % 2 == 0 ? RightBin : LeftBin;
                bin[i / 2] = bkSlowDown;
            }
            // A gold in the left bin shows that other kinds do not count as slow-downs.
            LeftBin[8] = bkGold;
            BaseInterval = 777;
            StepInterval = 33;
            BlocksLeft = blocksLeft ? 4 : 0;
            NewBlock();
            EXPECT_EQ(BaseInterval, t.base);
            // NewBlock changes only BaseInterval, never StepInterval.
            EXPECT_EQ(StepInterval, 33);
        }
    }
}

TEST_F(RulesTest, NewBlockWithoutBlocksLeftOnlyReseedsAndSlowsDown)
{
    // Level 5 of six with one slow-down takes level 4's interval.
    StartGame("AB", 6);
    CurrentLevel = 5;
    RightBin[0] = bkSlowDown;
    BlocksLeft = 0;
    const TFallingBlock before = FallingBlock;
    Score = 40;
    int reseeds = 0;
    // The counter shows exactly one reseed, even though no block is handed out.
    rtl::SetReseedSource([&reseeds] {
        ++reseeds;
        return 1u;
    });
    NewBlock();
    EXPECT_EQ(reseeds, 1);
    EXPECT_EQ(BaseInterval, spravalevelu::Levels[4].FallInterval);
    EXPECT_EQ(FallingBlock.Kind, before.Kind);
    EXPECT_EQ(FallingBlock.Column, before.Column);
    EXPECT_EQ(FallingBlock.Row, before.Row);
    EXPECT_EQ(BlocksLeft, 0);
    EXPECT_EQ(Score, 40);
}

TEST_F(RulesTest, BlockStartsInTheWordsMiddleColumn)
{
    // The expected columns for word lengths 1 to 12 fit 12 minus half the length, rounded up:
    // length 5 gives 12 - 3 = 9.
    const int8_t columns[] = {11, 11, 10, 10, 9, 9, 8, 8, 7, 7, 6, 6};
    StartGame("AB");
    for (uint8_t len = 1; len <= 12; ++len) {
        // Only the length field changes while the word stays "AB", so the column depends on
        // CurrentWordLen.
        CurrentWordLen = len;
        BlocksLeft = 1;
        NewBlock();
        EXPECT_EQ(FallingBlock.Column, columns[len - 1]) << "length " << int(len);
        EXPECT_EQ(FallingBlock.Row, 0);
    }
    EXPECT_EQ(StartColumn(0), 12) << "an empty word has no column on the field";
    EXPECT_EQ(StartColumn(13), 5) << "byte arithmetic";
}

TEST_F(RulesTest, EveryBlockAddsPointsPerBlockAsASignedByte)
{
    StartGame("AB");
    // -128 is the lowest signed byte, and two blocks take the score to -256.
    spravalevelu::Levels[1].PointsPerBlock = -128;
    Score = 0;
    // Three blocks minus two calls leaves 1.
    BlocksLeft = 3;
    NewBlock();
    NewBlock();
    EXPECT_EQ(Score, -256);
    EXPECT_EQ(BlocksLeft, 1);
}
