// How hard the shipped levels are: the reach of the side bins at each level's speed, and a
// careful player who plays every level many times with the game's own rules (block generator,
// fall step, landings, level outcome). The figures that the level sources quote come from here;
// SYPANO_DIFFICULTY_GAMES sets the games per level, SYPANO_DIFFICULTY_REPORT=1 prints them.
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/random.h"
#include "platform/vcl/application.h"
#include "tests/support/gamecalls_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using misc::BinSlots;
using misc::BoardColumns;
using misc::BoardRows;

// ---- Timing: what a player can reach before the block has fallen past ----
//
// The frame tick comes every 40 ms and reads the keys every second tick; a block steps one row
// in the first tick that comes more than its interval after the last step. A tick may come a
// few milliseconds late, so a level is counted with the interval less that slack.
constexpr int TickMs = 40;
constexpr int TickSlackMs = 5;

int TicksPerRow(int intervalMs)
{
    return std::max(intervalMs - TickSlackMs, 0) / TickMs + 1;
}

// The block's row and the ticks that read the keys, taken the worst way round: the keys were
// read in the tick that handed the block out, and after a throw (which hands out the next block
// without waiting for a step) the new block's first step comes in the very next tick.
struct Timing {
    int ticksPerRow;
    bool afterThrow;
    int RowBeforeTick(int t) const   // the row that the keys see in tick t (t >= 1)
    {
        const int first = afterThrow ? 1 : ticksPerRow;   // tick of the first step
        return t <= first ? 0 : 1 + (t - 1 - first) / ticksPerRow;
    }
    bool StepsInTick(int t) const
    {
        const int first = afterThrow ? 1 : ticksPerRow;
        return t >= first && (t - first) % ticksPerRow == 0;
    }
    static bool ReadsKeys(int t) { return t % 2 == 0; }
};

struct Field {
    std::array<std::array<uint8_t, BoardRows>, BoardColumns> cell{};
    int Top(int c) const
    {
        int r = 0;
        while (r < BoardRows && cell[static_cast<size_t>(c)][static_cast<size_t>(r)] == 0)
            ++r;
        return r;
    }
    int Height(int c) const { return BoardRows - Top(c); }
};

Field CopyOfBoard()
{
    Field f;
    for (int c = 0; c < BoardColumns; ++c)
        for (int r = 0; r < BoardRows; ++r)
            f.cell[static_cast<size_t>(c)][static_cast<size_t>(r)] = misc::Board[c][r];
    return f;
}

constexpr int LeftBin = -1;
constexpr int RightBin = 12;

// Whether a block handed out at the start column of a word of `len` letters can be steered into
// column `target` (or thrown into the bin LeftBin / RightBin) on field `f`.
bool Reachable(const Field& f, int len, int target, const Timing& timing)
{
    const int first = BoardColumns - len;
    int col = misc::StartColumn(static_cast<uint8_t>(len));
    int row = 0;
    for (int t = 1; t < 2000; ++t) {
        row = timing.RowBeforeTick(t);
        if (Timing::ReadsKeys(t)) {
            const int dir = target < col ? -1 : target > col ? 1 : 0;
            const int next = col + dir;
            if (next < first || next > 11) {   // out towards a bin: only beside its opening
                if (row > 5)
                    return false;
                if (row >= 4)
                    return true;
            } else if (dir != 0 && f.Top(next) > row) {
                col = next;
            }
        }
        if (col == target)
            return true;   // it falls straight down from here
        if (timing.StepsInTick(t) && (row + 1 == f.Top(col) || row == 17))
            return false;  // landed on the way
    }
    return false;
}

// ---- The rules of a landing, as a player foresees them ----

bool IsLetter(uint8_t k) { return k >= 1 && k <= 26; }

void Land(Field& f, uint8_t kind, int c)
{
    auto& col = f.cell[static_cast<size_t>(c)];
    const int r = f.Top(c) - 1;
    if (r < 0)
        return;
    auto clear = [&](int row) { if (row < BoardRows) col[static_cast<size_t>(row)] = 0; };
    if (IsLetter(kind)) {
        col[static_cast<size_t>(r)] = kind;
        if (r < 17) {
            const int b = col[static_cast<size_t>(r + 1)];
            if (b == kind || b + 1 == kind || b - 1 == kind) {
                clear(r);
                clear(r + 1);
            }
        }
        return;
    }
    switch (kind) {
    case misc::bkBomb1: clear(r + 1); break;
    case misc::bkBomb2: clear(r + 1); clear(r + 2); break;
    case misc::bkBomb3: clear(r + 1); clear(r + 2); clear(r + 3); break;
    case misc::bkColumnBomb:
    case misc::bkBinClearer: col.fill(0); break;
    case misc::bkRowEaterLeft:
    case misc::bkRowEaterRight: {
        const int from = kind == misc::bkRowEaterLeft ? 0 : c;
        const int to = kind == misc::bkRowEaterLeft ? c : 11;
        for (int x = from; x <= to; ++x) {
            auto& cx = f.cell[static_cast<size_t>(x)];
            for (int y = r; y >= 1; --y)
                cx[static_cast<size_t>(y)] = cx[static_cast<size_t>(y - 1)];
            cx[0] = 0;
        }
        break;
    }
    default: break;   // it vanishes
    }
}

// ---- The player ----
//
// The player weighs every place it can reach in time (each column of the word and each open
// side bin) by the work that the field leaves afterwards (Work), and takes the least.
constexpr double MissingLetter = 1.0;
constexpr double Filler = 0.4;
constexpr double ClearAway = 3.0;
constexpr double BinSlot = 0.35;

// The work left in column c for the word to stand at height j (1 = the floor): a missing letter
// costs 1, a cell to be filled under it first a little, a wrong cell to be cleared much more.
double ColumnWork(const Field& f, int c, char want, int j)
{
    const int h = f.Height(c);
    if (want == ' ')
        return h <= j - 1 ? 0.0 : ClearAway * (h - j + 1);
    if (h >= j) {
        const uint8_t at = f.cell[static_cast<size_t>(c)][static_cast<size_t>(BoardRows - j)];
        return at == want - 'A' + 1 ? 0.0 : ClearAway * (h - j + 1) + MissingLetter;
    }
    return Filler * (j - 1 - h) + MissingLetter;
}

// The height the word is best built at, and the work left there plus the danger of tall columns.
std::pair<int, double> Work(const Field& f, const std::string& word)
{
    const int len = static_cast<int>(word.size());
    int bestJ = 1;
    double best = 1e9;
    for (int j = 1; j <= 15; ++j) {
        double work = 0;
        for (int i = 0; i < len; ++i)
            work += ColumnWork(f, BoardColumns - len + i, word[static_cast<size_t>(i)], j);
        if (work < best - 1e-9) {
            best = work;
            bestJ = j;
        }
    }
    for (int c = BoardColumns - len; c < BoardColumns; ++c) {
        const int h = f.Height(c);
        best += 0.01 * h + (h > 11 ? 2.0 * (h - 11) * (h - 11) : 0.0);
    }
    return {bestJ, best};
}

// ---- Playing one level ----

struct Outcome {
    bool won = false;
    bool tooMany = false;
    int blocksUsed = 0;
    int peakHeight = 0;
};

int FreeSlots(const uint8_t* bin)
{
    int n = 0;
    for (int s = 0; s < BinSlots; ++s)
        n += bin[s] == 0;
    return n;
}

// The throw of the frame tick: the lowest free slot, a bin clearer empties the bin, a full bin
// closes, and the next block is handed out.
void Throw(uint8_t* bin, bool& closed)
{
    int s = 0;
    while (bin[s] != 0)
        ++s;
    bin[s] = misc::FallingBlock.Kind;
    if (misc::FallingBlock.Kind == misc::bkBinClearer)
        std::fill(bin, bin + BinSlots, 0);
    if (bin[BinSlots - 1] != 0)
        closed = true;
    misc::NewBlock();
}

class Player {
public:
    explicit Player(int64_t& nowMs) : nowMs_(nowMs) {}

    Outcome Play(int level, uint32_t seed)
    {
        std::mt19937 counter(seed);
        rtl::SetReseedSource([&counter] { return static_cast<uint32_t>(counter()); });
        ended_ = false;
        outcome_ = Outcome{};
        calls::Reset();
        calls::record.onOtevri = [this](TEndLevelMode mode) {
            if (ended_)
                return;
            ended_ = true;
            outcome_.won = mode == emQuestion || mode == emLastQuestion;
            outcome_.tooMany = mode == emTooManyBlocks || mode == emGameOver;
        };
        misc::Lives = 3;
        misc::StartLevel(static_cast<uint8_t>(level));
        const int blocks = spravalevelu::Levels[level].Blocks;
        bool afterThrow = false;
        while (!ended_) {
            outcome_.blocksUsed = blocks - misc::BlocksLeft;
            afterThrow = Move(afterThrow);
        }
        return outcome_;
    }

private:
    // One block: into the place where the field is best afterwards (a side bin costs a little
    // more the fuller it is). Returns whether it was thrown.
    bool Move(bool afterThrow)
    {
        const std::string word = misc::CurrentWord;
        const int len = static_cast<int>(word.size());
        const int first = BoardColumns - len;
        const Field f = CopyOfBoard();
        const Timing timing{TicksPerRow(misc::BaseInterval), afterThrow};
        const uint8_t kind = misc::FallingBlock.Kind;
        for (int c = first; c < BoardColumns; ++c)
            outcome_.peakHeight = std::max(outcome_.peakHeight, f.Height(c));

        const double now = Work(f, word).second;
        double least = 1e18;
        int best = misc::StartColumn(static_cast<uint8_t>(len));
        for (int target = first - 1; target <= BoardColumns; ++target) {
            double cost;
            if (target < first || target > 11) {
                const bool right = target > 11;
                if ((right ? misc::RightBinClosed : misc::LeftBinClosed) ||
                    !Reachable(f, len, right ? RightBin : LeftBin, timing))
                    continue;
                const int used = BinSlots - FreeSlots(right ? misc::RightBin : misc::LeftBin);
                cost = kind == misc::bkBinClearer ? now - BinSlot * used : now + BinSlot * (used + 1);
            } else {
                if (!Reachable(f, len, target, timing))
                    continue;
                Field after = f;
                Land(after, kind, target);
                cost = Work(after, word).second;
            }
            if (cost < least) {
                least = cost;
                best = target;
            }
        }
        if (best < first || best > 11)
            return ThrowInto(best > 11, len);
        misc::FallingBlock.Column = static_cast<int8_t>(best);
        misc::FallingBlock.Row = static_cast<uint8_t>(std::max(f.Top(best) - 1, 0));
        Step();
        return false;
    }

    bool ThrowInto(bool right, int len)
    {
        misc::FallingBlock.Column = static_cast<int8_t>(right ? 12 : BoardColumns - len - 1);
        misc::FallingBlock.Row = 4;
        const bool last = misc::BlocksLeft == 0;
        Throw(right ? misc::RightBin : misc::LeftBin, right ? misc::RightBinClosed : misc::LeftBinClosed);
        if (last)
            Step();   // nothing was handed out: the fall step settles the level
        return true;
    }

    void Step()
    {
        nowMs_ = rtl::DateTimeToMs(misc::LastStepTime) + misc::StepInterval + 1;
        misc::FallStep();
    }

    int64_t& nowMs_;
    bool ended_ = false;
    Outcome outcome_;
};

struct LevelFigures {
    int level;
    std::string word;
    int blocks;
    int intervalMs;
    double wonShare;
    double tooManyShare;
    int medianUsed;
    int used90;
    double meanPeak;
};

int GamesPerLevel()
{
    const char* games = std::getenv("SYPANO_DIFFICULTY_GAMES");
    return games ? std::max(1, std::atoi(games)) : 80;
}

class ShippedDifficulty : public ::testing::Test {
protected:
    int64_t nowMs = 3'900'000'000'000;

    void SetUp() override
    {
        const char* bin = std::getenv("SYPANO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        misc::ProgramDir = std::string(bin) + "/";
        vcl::SetMessageBoxHook([](const vcl::MessageBoxRequest&) { return vcl::IDOK; });
        rtl::SetClock([this] { return rtl::MsToDateTime(nowMs); });
    }
    void TearDown() override
    {
        vcl::SetMessageBoxHook({});
        rtl::SetClock({});
        rtl::SetReseedSource({});
        calls::Reset();
    }

    std::vector<LevelFigures> PlaySet(const std::string& set)
    {
        spravalevelu::LevelSetName = set;
        spravalevelu::LoadLevelSet(false);
        if (const char* blocks = std::getenv("SYPANO_DIFFICULTY_BLOCKS"))
            for (int L = 1; L <= spravalevelu::LevelCount; ++L)
                spravalevelu::Levels[L].Blocks = static_cast<uint16_t>(std::atoi(blocks));
        std::vector<LevelFigures> figures;
        Player player(nowMs);
        const int games = GamesPerLevel();
        for (int L = 1; L <= spravalevelu::LevelCount; ++L) {
            int won = 0, tooMany = 0;
            double peaks = 0;
            std::vector<int> used;
            for (int g = 0; g < games; ++g) {
                const Outcome o = player.Play(L, static_cast<uint32_t>(L * 100003 + g));
                won += o.won;
                tooMany += o.tooMany;
                peaks += o.peakHeight;
                if (o.won)
                    used.push_back(o.blocksUsed);
            }
            std::sort(used.begin(), used.end());
            if (std::getenv("SYPANO_DIFFICULTY_BLOCKS")) {
                std::printf("need %d %s:", L, spravalevelu::Levels[L].LevelWord.c_str());
                for (double q : {0.5, 0.9, 0.95, 0.97, 0.98, 0.99})
                    std::printf(" %d", used.empty() ? 0 : used[std::min(used.size() - 1, static_cast<size_t>(q * used.size()))]);
                std::printf("\n");
            }
            const auto at = [&](double q) { return used.empty() ? 0 : used[static_cast<size_t>(q * (used.size() - 1))]; };
            const TLevel& level = spravalevelu::Levels[L];
            figures.push_back({L, level.LevelWord, level.Blocks, level.FallInterval, double(won) / games,
                               double(tooMany) / games, at(0.5), at(0.9), peaks / games});
        }
        if (std::getenv("SYPANO_DIFFICULTY_REPORT")) {
            std::printf("%s: level, word, blocks, interval, won %%, lost to a full column %%, blocks used by a won "
                        "game (median, 90th percentile), highest column (mean)\n", set.c_str());
            for (const auto& f : figures)
                std::printf("%2d %-12s %4d %3d ms %5.1f %5.1f %4d %4d %5.1f\n", f.level, f.word.c_str(), f.blocks,
                            f.intervalMs, 100 * f.wonShare, 100 * f.tooManyShare, f.medianUsed, f.used90, f.meanPeak);
        }
        return figures;
    }
};

// Every side bin can be reached at every level's speed, also by the block that follows a throw.
TEST(ShippedLevelReach, BothBinsAtEveryLevelsSpeed)
{
    const char* bin = std::getenv("SYPANO_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    misc::ProgramDir = std::string(bin) + "/";
    for (const char* set : {"new", "deti"}) {
        spravalevelu::LevelSetName = set;
        spravalevelu::LoadLevelSet(false);
        ASSERT_GE(spravalevelu::LevelCount, 10) << set;
        for (int L = 1; L <= spravalevelu::LevelCount; ++L) {
            const TLevel& level = spravalevelu::Levels[L];
            const int len = static_cast<int>(level.LevelWord.size());
            const Timing timing{TicksPerRow(level.FallInterval), true};
            EXPECT_TRUE(Reachable(Field{}, len, LeftBin, timing)) << set << " level " << L << " " << level.LevelWord;
            EXPECT_TRUE(Reachable(Field{}, len, RightBin, timing)) << set << " level " << L << " " << level.LevelWord;
        }
    }
    // The reach itself: a word of 12 letters has its left bin 7 moves away, which a block that
    // falls a row every second tick cannot make; 9 letters (5 moves) it can.
    EXPECT_FALSE(Reachable(Field{}, 12, LeftBin, Timing{2, true}));
    EXPECT_TRUE(Reachable(Field{}, 12, RightBin, Timing{3, true}));
    EXPECT_TRUE(Reachable(Field{}, 9, LeftBin, Timing{2, true}));
    Field tall;
    for (int r = 3; r < BoardRows; ++r)
        tall.cell[11][static_cast<size_t>(r)] = 1;
    EXPECT_FALSE(Reachable(tall, 5, RightBin, Timing{13, false})) << "a column up to row 3 bars the way";
}

// A careful player wins every level in all but a few games, and the levels grow harder: the
// blocks a won game needs rise from the first third of a set to the last, block counts never fall.
TEST_F(ShippedDifficulty, LuckRarelyDecidesAndLevelsGrowHarder)
{
    for (const char* set : {"new", "deti"}) {
        const std::vector<LevelFigures> figures = PlaySet(set);
        ASSERT_GE(figures.size(), 10u);
        for (size_t i = 0; i < figures.size(); ++i) {
            const LevelFigures& f = figures[i];
            EXPECT_GE(f.wonShare, 0.9) << set << " level " << f.level << " " << f.word;
            if (i > 0) {
                EXPECT_GE(f.blocks, figures[i - 1].blocks) << set << " level " << f.level;
                EXPECT_LT(f.intervalMs, figures[i - 1].intervalMs) << set << " level " << f.level;
            }
        }
        const size_t third = figures.size() / 3;
        auto meanNeed = [&](size_t from, size_t to) {
            double sum = 0;
            for (size_t i = from; i < to; ++i)
                sum += figures[i].medianUsed;
            return sum / static_cast<double>(to - from);
        };
        const double early = meanNeed(0, third), middle = meanNeed(third, 2 * third),
                     late = meanNeed(2 * third, figures.size());
        EXPECT_LT(early, middle) << set;
        EXPECT_LT(middle, late) << set;
    }
}

} // namespace
