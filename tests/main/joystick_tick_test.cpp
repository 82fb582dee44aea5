// The joystick through the game's own input and tick: it steers the falling block as the
// keys do, plugged in before the start or while a level runs.
#include <QTest>
#include <QWidget>

#include "game/main.h"
#include "game/misc.h"
#include "platform/dx/joystick.h"
#include "tests/main/tickfixture.h"
#include "tests/support/virtualstick.h"

namespace {

class StickTickTest : public TickTest {
protected:
    void SetUp() override
    {
        if (VirtualStick::RealOnePluggedIn())
            GTEST_SKIP() << "a real joystick is plugged in and comes first";
        TickTest::SetUp();
        frmMain->DXInput->Joystick().SetClockForTests([this] { return now; });
    }
    uint32_t now = 7000;
};

// Plugged in before the program starts.
class StickFromTheStart : protected StickPluggedInFirst, public StickTickTest {};

TEST_F(StickFromTheStart, SteersTheBlockAsTheKeysDo)
{
    ASSERT_TRUE(frmMain->DXInput->Joystick().Present());
    Stage("KOCKA");
    PlaceBlock('A' - 64, 9, 2);
    stick.X(1);
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 10);
    stick.X(-0.8);
    InputTicks();
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 8);
    stick.X(-0.4);   // within the dead zone
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 8);

    const uint16_t base = misc::BaseInterval;
    stick.Centre();
    stick.Y(0.6);
    InputTicks();
    EXPECT_EQ(misc::StepInterval, 20);
    stick.Y(-1);   // up is read by nothing
    InputTicks();
    EXPECT_EQ(misc::StepInterval, base);
    EXPECT_EQ(misc::FallingBlock.Column, 8);
}

TEST_F(StickFromTheStart, ThrowsIntoTheBinsAtRowsFourAndFive)
{
    const struct {
        bool right;
        int row;
        bool thrown;
    } cases[] = {{true, 4, true}, {true, 5, true}, {true, 6, false}, {false, 4, true}, {false, 5, true}, {false, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right" : "left") << " row " << c.row);
        Stage("KOCKA");
        const int edge = c.right ? 11 : 12 - 5;   // the word's last or first column
        PlaceBlock('M' - 64, edge, c.row);
        stick.X(c.right ? 1 : -1);
        InputTicks();
        stick.Centre();
        const uint8_t* bin = c.right ? misc::RightBin : misc::LeftBin;
        EXPECT_EQ(bin[0], c.thrown ? 'M' - 64 : 0);
        EXPECT_EQ(misc::FallingBlock.Row, c.thrown ? 0 : c.row);
        EXPECT_EQ(misc::FallingBlock.Column, c.thrown ? misc::StartColumn(5) : edge);
    }
}

// One axis cannot point both ways: the stick holds left while the right key is held.
TEST_F(StickFromTheStart, LeftOnTheStickAndRightOnTheKeysTogether)
{
    stick.X(-1);
    Hold(Qt::Key_Right);
    ExpectLeftAndRightTogether();
    Release(Qt::Key_Right);
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 7) << "the stick alone";
}

TEST_F(StickFromTheStart, NothingMovesWhileTheGameWindowIsInactive)
{
    Stage("KOCKA");
    PlaceBlock('A' - 64, 8, 2);
    stick.X(1);
    QWidget other;
    other.resize(60, 40);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    InputTicks();
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 8);
    Activate();
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 9);
}

// Plugged in while a level runs, pulled out while held.
TEST_F(StickTickTest, APluggedInStickSteersFromTheNextInputStepAndStopsTheBlockWhenPulledOut)
{
    Stage("KOCKA");
    PlaceBlock('A' - 64, 7, 1);
    InputTicks();
    VirtualStick stick;
    ASSERT_TRUE(stick.Attached());
    stick.X(1);
    frmMain->DXInput->Joystick().DevicesChanged();   // what its device node does
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 8) << "taken at the next input step";
    now += 80;
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 9);

    stick.Unplug();
    now += 80;
    InputTicks();
    EXPECT_EQ(misc::FallingBlock.Column, 9) << "the block stops at once";
    EXPECT_FALSE(frmMain->DXInput->Right());
}

} // namespace
