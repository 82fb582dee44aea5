// A tick in steady play takes nothing from the heap.
#include "tests/support/allocationcount.h"
#include "game/main.h"
#include "game/misc.h"
#include "platform/dx/dxsound.h"
#include "platform/vcl/menu.h"
#include "tests/support/gamefixture.h"

using TickAllocationTest = GameTest;

TEST_F(TickAllocationTest, ASteadyTickAllocatesNothing)
{
    WriteStandardData();
    StartUp();
    // The effects' conversion, started by the first window on a thread of its own, is over
    // before steady play is measured.
    frmMain->DXSound->Converted(0);
    NewGame();
    frmMain->DXTimer->SetEnabled(false);
    misc::Lives = 5;
    misc::Score = -123456;
    misc::RightBin[0] = misc::bkGold;
    misc::Board[11][17] = 'K' - 64;
    frmMain->mFPS->Click();
    for (int i = 0; i < 20; ++i)
        Tick();
    const uint64_t before = allocationcount::Count();
    for (int i = 0; i < 200; ++i)
        Tick();
    EXPECT_EQ(allocationcount::Count() - before, 0u);
}
