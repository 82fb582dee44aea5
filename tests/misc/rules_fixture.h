#pragma once
// A running game of a few levels on a clock and a seed that the test sets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/random.h"
#include "tests/support/gamecalls_double.h"

inline uint8_t K(char letter)
{
    return static_cast<uint8_t>(letter - 'A' + 1);
}

class RulesTest : public ::testing::Test {
protected:
    int64_t nowMs = 3'900'000'000'000;   // some day in 2023, in whole milliseconds

    void SetUp() override
    {
        calls::Reset();
        for (auto& level : spravalevelu::Levels)
            level = TLevel{};
        spravalevelu::LevelCount = 0;
        ResetGameState();
        rtl::SetClock([this] { return rtl::MsToDateTime(nowMs); });
        rtl::SetReseedSource([] { return 12345u; });
        misc::SoundsLoaded = true;
    }

    void TearDown() override
    {
        rtl::SetClock({});
        rtl::SetReseedSource({});
        misc::SoundsLoaded = false;
    }

    static void ResetGameState()
    {
        using namespace misc;
        ClearBoard();
        FallingBlock = TFallingBlock{};
        CurrentWord.clear();
        CurrentWordLen = 0;
        Score = HighScore = 0;
        BlocksLeft = 0;
        CurrentLevel = 0;
        Lives = 0;
        BaseInterval = StepInterval = 0;
        LastStepTime = 0.0;
    }

    // `count` levels with the given word; level L has 10 + L blocks, the default scoring
    // except no points per block, so a landing's points are the only change of Score.
    static void LoadLevels(int count, const std::string& word)
    {
        for (int L = 1; L <= count; ++L) {
            TLevel& level = spravalevelu::Levels[L];
            level.LevelWord = word;
            level.Blocks = static_cast<uint16_t>(10 + L);
            level.FallInterval = spravalevelu::FallIntervalOf(L, count);
            spravalevelu::ApplyScoring(level, TLevelScoring{}, L);
            level.PointsPerBlock = 0;
        }
        spravalevelu::LevelCount = static_cast<uint8_t>(count);
    }

    // A new game in a set of two levels, with the log of the start cleared.
    void StartGame(const std::string& word, int levels = 2)
    {
        LoadLevels(levels, word);
        misc::StartLevel(0);
        calls::Reset();
    }

    // Letters of column c from the floor up, e.g. "EE" puts E in rows 17 and 16.
    static void SetColumn(int c, const std::string& bottomUp)
    {
        for (int r = 0; r < misc::BoardRows; ++r)
            misc::Board[c][r] = 0;
        for (std::size_t i = 0; i < bottomUp.size(); ++i)
            misc::Board[c][misc::BoardRows - 1 - i] = K(bottomUp[i]);
    }

    static std::string Column(int c)
    {
        std::string s;
        for (int r = misc::BoardRows - 1; r >= 0 && misc::Board[c][r] != 0; --r)
            s += static_cast<char>('A' - 1 + misc::Board[c][r]);
        return s;
    }

    static int Top(int c)
    {
        int r = 0;
        while (r < misc::BoardRows && misc::Board[c][r] == 0)
            ++r;
        return r;
    }

    // The block of `kind` stands just above column c and its step is due: one fall step lands it.
    void LandAt(uint8_t kind, int c)
    {
        misc::FallingBlock = {kind, static_cast<int8_t>(c), static_cast<uint8_t>(Top(c) - 1)};
        nowMs = rtl::DateTimeToMs(misc::LastStepTime) + misc::StepInterval + 1;
        misc::FallStep();
    }
};
