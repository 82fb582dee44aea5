#pragma once
// A game running a level whose ticks the test gives itself, with word, field and bins staged.
#include <QRect>
#include <cstring>
#include <string>

#include "game/main.h"
#include "game/misc.h"
#include "tests/support/gamefixture.h"

class TickTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteStandardData();
        StartUp();
        NewGame();
        // The tests give the ticks themselves.
        frmMain->DXTimer->SetEnabled(false);
        sounds.played.clear();
    }

    // Word, field and bins as a test wants them; the falling block out of the way.
    void Stage(const std::string& word)
    {
        misc::CurrentWord = word;
        misc::CurrentWordLen = static_cast<uint8_t>(word.size());
        std::memset(misc::Board, 0, sizeof misc::Board);
        std::memset(misc::LeftBin, 0, sizeof misc::LeftBin);
        std::memset(misc::RightBin, 0, sizeof misc::RightBin);
        misc::LeftBinClosed = misc::RightBinClosed = false;
        PlaceBlock('A' - 64, 11, 0);
    }
    void PlaceBlock(uint8_t kind, int column, int row)
    {
        misc::FallingBlock = misc::TFallingBlock{kind, static_cast<int8_t>(column), static_cast<uint8_t>(row)};
    }
    // Two ticks: the first reads no input, the second does.
    void InputTicks()
    {
        Tick();
        Tick();
    }
    // With left and right held, the block goes right and back; with the move right blocked,
    // it goes left.
    void ExpectLeftAndRightTogether()
    {
        Stage("KOCKA");
        PlaceBlock('A' - 64, 9, 3);
        InputTicks();
        EXPECT_EQ(misc::FallingBlock.Column, 9) << "right and back";
        misc::Board[10][3] = 'B' - 64;
        InputTicks();
        EXPECT_EQ(misc::FallingBlock.Column, 8) << "right blocked: left";
    }
    QRgb Pixel(int x, int y) const { return Frame().pixel(x, y); }
    // The navy pixels of the numbers in a box.
    QRect NavyBounds(QRect box) const
    {
        QRect found;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (Pixel(x, y) == qRgb(0, 0, 128))
                    found |= QRect(x, y, 1, 1);
        return found;
    }
};
