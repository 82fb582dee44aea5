// What the LED strip puts on the screen while it scrolls: after every step the window shows
// exactly what a repaint of the whole strip shows, and a plain step paints only the cell that
// comes in, through a paint event or straight onto the window's backing store. Built twice: headless, and against a real X server, where the screen is read back
// from the server.
#include "tests/vr/shownstrip.h"

namespace {

TEST(MatrixScreen, EveryStepShowsWhatAFullRepaintShows)
{
    // Colours, a space in a colour, a percent sign, an empty message, a long one that fills the
    // strip, and a message change in the middle of a pass.
    ShownStrip s({"%Aab %Dc%%d", "", "Žluťoučký kůň %Fúpěl ďábelské ódy 0123456789 %Gkonec"});
    const int steps = 11 + 24 + 24 + 51 + 24 + 10;
    for (int i = 1; i <= steps; ++i) {
        s.strip->Step();
        if (i == 100)
            s.strip->SetText(rtl::Utf8ToCp1250("%Bjiná zpráva uprostřed"));
        if (i == 105)
            s.strip->SetAutoScroll(false);   // the pause shows the message from its start
        if (i == 106)
            s.strip->SetAutoScroll(true);
        ShownStrip::Settle();
        const QImage stepped = s.OnScreen();
        ASSERT_EQ(stepped, s.Repainted()) << "after step " << i;
    }
}

TEST(MatrixScreen, APlainStepPaintsOnlyTheCellThatComesIn)
{
    ShownStrip s({"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
    const long long cellPitchArea = (vr::TVrMatrix::CellWidth + vr::TVrMatrix::CellSpacing) *
                                    vr::TVrMatrix::CellHeight;
    const int steps = 30;
    for (int i = 0; i < steps; ++i) {
        s.strip->Step();
        ShownStrip::Settle();
    }
    // Painted by a paint event, or straight onto the window's backing store.
    EXPECT_EQ(s.paints.area + s.strip->AreaPaintedOnStore(), steps * cellPitchArea);
    // A step that changes no cell paints nothing: the blank strip at the end of a pass.
    ShownStrip blank({""});
    for (int i = 0; i < 5; ++i)
        blank.strip->Step();
    ShownStrip::Settle();
    EXPECT_EQ(blank.paints.area + blank.strip->AreaPaintedOnStore(), 0);
}

} // namespace
