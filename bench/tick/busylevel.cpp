/*
 * Builds the busy level that the tick benchmarks measure. Start creates the main window with
 * message boxes answered OK, loads the skin, fixes the clock, starts level 1 with its timer off,
 * and fills the board, both bins and the counters. MoveOn flips two values between ticks. Stop
 * deletes the window and clears both hooks.
 */
#include "bench/tick/busylevel.h"

#include <cstring>

#include "game/main.h"
#include "game/misc.h"
#include "game/skin.h"
#include "game/spravalevelu.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/application.h"

namespace busylevel {

void Start()
{
    vcl::SetMessageBoxHook([](const vcl::MessageBoxRequest&) { return int(vcl::IDOK); });
    auto* window = new TfrmMain;
    vcl::Dispatch([] { skin::LoadSkin(); });
    window->show();

    rtl::SetClock([] { return 46000.5; });
    TLevel& level = spravalevelu::Levels[1];
    level.Blocks = 1000;
    level.FallInterval = 500;
    level.LevelWord = "ABCDEFGHIJKL";
    spravalevelu::LevelCount = 1;
    misc::StartLevel(1);
    // Switched off after StartLevel, so the only ticks are the benchmark's own DXTimerTimer calls.
    window->DXTimer->SetEnabled(false);

    // Rows from 2 down are filled, each cell cycling through 1 to 26 by column plus row: column 3,
    // row 5 gets 1 + 8 % 26 = 9.
    for (int c = 0; c < misc::BoardColumns; ++c)
        for (int r = 2; r < misc::BoardRows; ++r)
            misc::Board[c][r] = static_cast<uint8_t>(1 + (c + r) % 26);
    for (int s = 0; s < misc::BinSlots; ++s) {
        misc::LeftBin[s] = static_cast<uint8_t>(misc::bkExtraLife + s);
        misc::RightBin[s] = static_cast<uint8_t>(1 + s);
    }
    misc::LeftBinClosed = misc::RightBinClosed = true;
    misc::Lives = 5;
    misc::Score = -1234567;
    misc::HighScore = 98765432;
    misc::BlocksLeft = 999;
    misc::CurrentLevel = 100;
}

void MoveOn()
{
    misc::FallingBlock.Row = misc::FallingBlock.Row == 0 ? 1 : 0;
    misc::Score = misc::Score == -1234567 ? -1234517 : -1234567;
}

void Stop()
{
    delete frmMain;
    rtl::SetClock({});
    vcl::SetMessageBoxHook({});
}

} // namespace busylevel
