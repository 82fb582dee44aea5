// The frame tick: the screen drawn at the layout's places, the input step and the throws.
#include <QFile>
#include <cstring>

#include "game/main.h"
#include "game/misc.h"
#include "platform/vcl/menu.h"
#include "tests/main/tickfixture.h"

namespace {

using namespace fixtureskin;

struct LayoutCase {
    std::string word;
    int wordX;        // first column's X
    int leftBinX;
    int markX;
    int maskX;
};

} // namespace

TEST_F(TickTest, TheScreenStandsAtTheLayoutsPlacesForEveryWordLength)
{
    const std::vector<LayoutCase> cases = {
        {"ABCDEFGHIJKL", 42, 16, 32, -118},
        {"PES", 177, 151, 167, 17},
        {"Z", 207, 181, 197, 47},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.word);
        Stage(c.word);
        misc::LeftBinClosed = misc::RightBinClosed = true;
        misc::LeftBin[0] = 'K' - 64;
        misc::LeftBin[8] = misc::bkGold;
        misc::RightBin[1] = misc::bkBinClearer;
        misc::Board[11][17] = 'Q' - 64;
        misc::Lives = 5;
        PlaceBlock(misc::bkBomb2, 11, 7);
        Tick();

        // The mask's right end is maskX + MaskWidth - 1, and its bottom row is at 269.
        const int maskRight = c.maskX + MaskWidth - 1;
        EXPECT_EQ(Pixel(maskRight, 269), Mask());
        // For the twelve-letter word the mask starts at -118, left of the screen, so its left edge
        // is sampled at x 0.
        EXPECT_EQ(Pixel(std::max(c.maskX, 0), 0), Mask());
        // Only a mask that starts inside the screen has a background pixel just left of it.
        if (c.maskX > 0) {
            EXPECT_EQ(Pixel(c.maskX - 1, 0), Background());
        }
        // The closed left bin's mark has its top at y 60 and moves with the word, 10 px left of
        // the first column.
        EXPECT_EQ(Pixel(c.markX + MarkWidth - 1, 60 + MarkHeight - 1), BinFull());
        // The closed right bin's mark stays at x 221 whatever the word's length.
        EXPECT_EQ(Pixel(221, 60), BinFull());
        // Letters stand 15 px apart on row 275, starting at wordX.
        for (size_t i = 0; i < c.word.size(); ++i)
            EXPECT_EQ(Pixel(c.wordX + 15 * static_cast<int>(i), 275), Letter(c.word[i] - 'A'));
        // Left bin slot 0 is drawn at y 226, and the slots rise 15 px each: slot 8 is at 226 - 15
        // * 8 = 106, sampled 14 px into the picture.
        EXPECT_EQ(Pixel(c.leftBinX, 226), Letter('K' - 'A'));
        EXPECT_EQ(Pixel(c.leftBinX + 14, 106 + 14), Special(misc::bkGold - misc::bkExtraLife));
        // The right bin is fixed at x 233, and its slot 1 is 15 px above slot 0, at 211.
        EXPECT_EQ(Pixel(233, 211), Special(misc::bkBinClearer - misc::bkExtraLife));
        // Board cells keep a 15 px grid from x 42 however long the word is: cell (11, 17) is at
        // 207, 255.
        EXPECT_EQ(Pixel(42 + 15 * 11, 15 * 17), Letter('Q' - 'A'));
        // The +7 samples the middle of the falling block's cell at column 11, row 7.
        EXPECT_EQ(Pixel(42 + 15 * 11 + 7, 15 * 7 + 7), Special(misc::bkBomb2 - misc::bkExtraLife)) << "falling block";
        // Lives stand 22 px apart on row 200, from x 275.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Pixel(275 + 22 * i, 200), Life());
    }
}

// A word longer than the field: what stands below the field's twelve columns is drawn, its
// last twelve letters, and nothing left of the field.
TEST_F(TickTest, AWordLongerThanTheFieldIsDrawnWithinTheField)
{
    // The word has fourteen letters, two more than the field's twelve columns, so column i shows
    // word[2 + i].
    const std::string word = "ABCDEFGHIJKLMN";
    Stage(word);
    Tick();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Pixel(42 + 15 * i, 275), Letter(word[2 + i] - 'A')) << "column " << i;
    // The band from row 275 to 289 left of x 42 must hold no pixel of any letter's colour.
    for (int y = 275; y < 290; ++y)
        for (int x = 0; x < 42; ++x)
            for (int letter = 0; letter < 26; ++letter)
                ASSERT_NE(Pixel(x, y), Letter(letter)) << "a letter at " << x << "," << y;
}

TEST_F(TickTest, SpacesNoLivesAndTheNumbersShowThroughToTheBackground)
{
    Stage("A B");
    misc::Lives = 0;
    misc::Score = 5;
    Tick();
    // "A B" has three letters and starts at 177, so the space is the second column, at 192.
    EXPECT_EQ(Pixel(177 + 15, 275), Background()) << "a space draws nothing";
    // With no lives, the first life's place at 275, 200 shows the background.
    EXPECT_EQ(Pixel(275, 200), Background());
    // The score's digits are found as the navy pixels inside the box from 270, 118.
    const QRect positive = NavyBounds(QRect(270, 118, 120, 30));
    ASSERT_FALSE(positive.isEmpty());
    EXPECT_GE(positive.left(), 277);
    EXPECT_GE(positive.top(), 124);
    int background = 0;
    for (int y = positive.top(); y <= positive.bottom(); ++y)
        for (int x = positive.left(); x <= positive.right(); ++x)
            background += Pixel(x, y) == Background();
    EXPECT_GT(background, 0) << "clear brush: the background shows between the strokes";

    // A negative score must reach wider than the positive one drawn before it.
    misc::Score = -5;
    Tick();
    EXPECT_GT(NavyBounds(QRect(270, 118, 120, 30)).width(), positive.width()) << "the minus sign";
    // Each of these three boxes must also hold navy pixels of a number.
    for (const QPoint at : {QPoint(277, 164), QPoint(326, 220), QPoint(277, 261)})
        EXPECT_FALSE(NavyBounds(QRect(at, QSize(60, 20))).isEmpty()) << at.x() << "," << at.y();
}

TEST_F(TickTest, ASkinWithoutAllItsPicturesDrawsWhatItHas)
{
    // The game's picture list is cut to three entries, then emptied before the second tick; each
    // tick has to run with what is left.
    frmMain->DXImageListGame.AllItems().resize(3);
    Stage("PES");
    misc::LeftBinClosed = true;
    misc::RightBin[0] = misc::bkGold;
    Tick();
    frmMain->DXImageListGame.Clear();
    Tick();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TickTest, TheCaptionShowsTheFrameRateOnlyWhenAsked)
{
    Tick();
    EXPECT_EQ(frmMain->windowTitle(), QStringLiteral("Talvo's Sypano"));
    frmMain->mFPS->Click();
    Tick();
    // Once mFPS is clicked, " 0 fps" follows the plain caption.
    EXPECT_EQ(frmMain->windowTitle(), QStringLiteral("Talvo's Sypano 0 fps"));
}

TEST_F(TickTest, ASurfaceThatCannotDrawSkipsTheWholeTick)
{
    Stage("PES");
    PlaceBlock('A' - 64, 10, 3);
    frmMain->mFPS->Click();
    frmMain->setWindowTitle(QStringLiteral("x"));
    // While the surface is lost, the held Right key moves nothing and the "x" caption is not
    // rewritten, even with the frame rate switched on.
    frmMain->DXDraw->SetLostForTests(true);
    Hold(Qt::Key_Right);
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 10);
    EXPECT_FALSE(frmMain->InputTick());
    EXPECT_EQ(frmMain->windowTitle(), QStringLiteral("x"));
    frmMain->DXDraw->SetLostForTests(false);
    InputTicks();
    // Once the surface is back, the same held key moves the block one column, from 10 to 11.
    EXPECT_EQ(misc::FallingBlock.Column, 11);
    Release(Qt::Key_Right);
}

TEST_F(TickTest, InputIsReadEverySecondTickOneColumnAtATime)
{
    // "KOCKA" has five letters and fills columns 7 to 11 (12 - 5 = 7), so column 7 is the leftmost
    // the block may take.
    Stage("KOCKA");
    PlaceBlock('A' - 64, 8, 2);
    Hold(Qt::Key_Left);
    Tick();
    EXPECT_EQ(misc::FallingBlock.Column, 8) << "the first tick reads no input";
    Tick();
    EXPECT_EQ(misc::FallingBlock.Column, 7);
    Tick();
    EXPECT_EQ(misc::FallingBlock.Column, 7);
    Tick();
    EXPECT_EQ(misc::FallingBlock.Column, 7) << "pushed back into the word's first column";
    Release(Qt::Key_Left);

    // This odd tick reads nothing; the key is pressed and released before the next, reading tick,
    // so that tick sees no key held.
    Tick();
    Press(Qt::Key_Right);
    Tick();
    EXPECT_EQ(misc::FallingBlock.Column, 7) << "a key pressed and released between two reads";
}

TEST_F(TickTest, LeftAndRightTogether)
{
    Hold(Qt::Key_Left);
    Hold(Qt::Key_Right);
    ExpectLeftAndRightTogether();
    Release(Qt::Key_Left);
    Release(Qt::Key_Right);
}

TEST_F(TickTest, HoldingDownDropsFastUntilReleased)
{
    // The interval is saved before Down is held, so that the release can be checked against it.
    const uint16_t base = misc::BaseInterval;
    Hold(Qt::Key_Down);
    InputTicks();
    EXPECT_EQ(misc::StepInterval, 20);
    Release(Qt::Key_Down);
    InputTicks();
    EXPECT_EQ(misc::StepInterval, base);
}

// One throw: which bin, the block's row, whether that bin is closed, and whether the block is
// expected to land in it.
struct ThrowCase {
    bool right;
    int row;
    bool closed;
    bool thrown;
};

TEST_F(TickTest, BlocksGoIntoAnOpenBinOnlyAtItsOpening)
{
    // Each bin's opening is rows 4 and 5; rows 3 and 6 and a closed bin push the block back.
    const std::vector<ThrowCase> cases = {
        {true, 3, false, false}, {true, 4, false, true}, {true, 5, false, true}, {true, 6, false, false},
        {true, 4, true, false},  {false, 4, false, true}, {false, 5, false, true}, {false, 6, false, false},
        {false, 5, true, false},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right" : "left") << " row " << c.row
                                        << (c.closed ? " closed" : ""));
        Stage("KOCKA");
        // With "KOCKA", columns 11 and 7 are the edges next to the right and left bins.
        const int edge = c.right ? 11 : 7;
        PlaceBlock('M' - 64, edge, c.row);
        (c.right ? misc::RightBinClosed : misc::LeftBinClosed) = c.closed;
        const int key = c.right ? Qt::Key_Right : Qt::Key_Left;
        Hold(key);
        InputTicks();
        Release(key);
        const uint8_t* bin = c.right ? misc::RightBin : misc::LeftBin;
        if (c.thrown) {
            EXPECT_EQ(bin[0], 'M' - 64);
            EXPECT_EQ(misc::FallingBlock.Row, 0) << "the next block";
            // After a throw the next block starts at row 0, at the column StartColumn gives for
            // the five-letter word.
            EXPECT_EQ(misc::FallingBlock.Column, misc::StartColumn(5));
        } else {
            EXPECT_EQ(bin[0], 0);
            EXPECT_EQ(misc::FallingBlock.Column, edge) << "pushed back";
            EXPECT_EQ(misc::FallingBlock.Row, c.row);
        }
    }
}

TEST_F(TickTest, TheNinthBlockClosesTheBinAndAClearerEmptiesIt)
{
    Stage("KOCKA");
    // Eight of the nine slots are filled, so this throw fills the last one.
    for (int s = 0; s < 8; ++s)
        misc::RightBin[s] = 'A' - 64;
    PlaceBlock('B' - 64, 11, 4);
    Hold(Qt::Key_Right);
    InputTicks();
    EXPECT_TRUE(misc::RightBinClosed);
    EXPECT_EQ(sounds.played, (std::vector<int>{0, 6}));
    Tick();
    // The closed bin's mark first shows in the frame after the throw.
    EXPECT_EQ(Pixel(221, 60), BinFull()) << "the mark from the next frame on";

    // Right is still held from the first half and is released only after the clearer is thrown.
    Stage("KOCKA");
    sounds.played.clear();
    for (int s = 0; s < 8; ++s)
        misc::RightBin[s] = 'A' - 64;
    PlaceBlock(misc::bkBinClearer, 11, 5);
    InputTicks();
    Release(Qt::Key_Right);
    EXPECT_FALSE(misc::RightBinClosed);
    EXPECT_EQ(sounds.played, (std::vector<int>{0, 4}));
    // The clearer empties all nine slots and opens the bin again.
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(misc::RightBin[s], 0);
}

TEST_F(TickTest, ThrowsAreSilentWithSoundEffectsSwitchedOff)
{
    Stage("KOCKA");
    // Clicking mZvuky switches the sound effects off, yet the block still lands in slot 0.
    frmMain->mZvuky->Click();
    PlaceBlock('B' - 64, 11, 4);
    Hold(Qt::Key_Right);
    InputTicks();
    Release(Qt::Key_Right);
    EXPECT_EQ(misc::RightBin[0], 'B' - 64);
    EXPECT_TRUE(sounds.played.empty());
}

// The last block thrown away leaves none to fall: the level is decided in the same tick.
TEST_F(TickTest, ThrowingTheLastBlockEndsTheLevelAtOnce)
{
    Stage("KOCKA");
    // With BlocksLeft at 0, the thrown block has no block to follow it.
    misc::BlocksLeft = 0;
    PlaceBlock('B' - 64, 11, 4);
    Hold(Qt::Key_Right);
    InputTicks();
    Release(Qt::Key_Right);
    EXPECT_EQ(windowsShown.back(), QStringLiteral("message")) << "the lost level's window";
    EXPECT_EQ(misc::Lives, 2);
    EXPECT_EQ(misc::CurrentLevel, 1);
    // The new level's block starts somewhere between columns 7 and 11.
    EXPECT_GE(misc::FallingBlock.Column, 7);
    EXPECT_LE(misc::FallingBlock.Column, 11);
}

// The game ends inside the tick: the cleared screen stays, without the block that ended it.
TEST_F(TickTest, AGameOverInATickLeavesTheScreenCleared)
{
    Stage("KOCKA");
    misc::BlocksLeft = 0;
    misc::Lives = 0;
    PlaceBlock('B' - 64, 11, 4);
    Hold(Qt::Key_Right);
    InputTicks();
    Release(Qt::Key_Right);
    ASSERT_EQ(misc::CurrentLevel, 0) << "game over";
    const QImage shown = frmMain->DXDraw->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            lit += (shown.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 0);
}

// L is also the shortcut of the level-set chooser; the block still sees it.
// L steers right too, but it is also the shortcut of the level-set chooser, which comes to the
// front and takes the keyboard: the input reads nothing while the game window is not in front.
TEST_F(TickTest, TheLettersHJSteerTooAndLOpensTheLevelSetChooser)
{
    Stage("KOCKA");
    PlaceBlock('A' - 64, 9, 3);
    Hold(Qt::Key_L);
    // Holding L brings the level-set chooser to the front at once, before any tick.
    EXPECT_EQ(windowsShown.back(), QStringLiteral("Vyberte levely"));
    Release(Qt::Key_L);
    InputTicks();
    // The block stays at column 9 while the chooser is in front.
    EXPECT_EQ(misc::FallingBlock.Column, 9);
    Hold(Qt::Key_H);
    InputTicks();
    Release(Qt::Key_H);
    EXPECT_EQ(misc::FallingBlock.Column, 8);
    Hold(Qt::Key_J);
    InputTicks();
    Release(Qt::Key_J);
    // J speeds the fall to the same 20 as holding Down.
    EXPECT_EQ(misc::StepInterval, 20);
}
