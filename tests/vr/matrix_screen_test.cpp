// What the LED strip puts on the screen while it scrolls: after every step the window shows
// exactly what a repaint of the whole strip shows, and a plain step paints only the cell that
// comes in. Built twice: headless, and against a real X server, where the screen is read back
// from the server.
#include "platform/vr/matrix.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr QPoint StripPlace(9, 4);   // inside a parent, as in the main window

// Sums the area of every paint the strip gets.
struct PaintCounter : QObject {
    long long area = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};

struct ShownStrip {
    QWidget window;
    vr::TVrMatrix* strip;
    PaintCounter paints;
    std::vector<std::string> messages;
    size_t next = 0;

    explicit ShownStrip(std::vector<std::string> texts) : messages(std::move(texts))
    {
        window.setFixedSize(400, 30);
        window.setAutoFillBackground(true);
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        strip = new vr::TVrMatrix(&window);
        strip->move(StripPlace);
        strip->SetTimeInterval(1000000);   // steps are taken by hand
        strip->SetText(messages[0]);
        strip->OnScrollDone = [this] {
            next = (next + 1) % messages.size();
            strip->SetText(messages[next]);
        };
        strip->SetAutoScroll(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Settle();
        strip->installEventFilter(&paints);
    }

    // Lets Qt paint and flush what is pending.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QImage OnScreen() const
    {
        const QPoint at = strip->mapTo(&window, QPoint());
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), strip->width(), strip->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The strip painted as a whole from its present state.
    QImage Repainted() const { return strip->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(MatrixScreen, EveryStepShowsWhatAFullRepaintShows)
{
    // Colours, a space in a colour, a percent sign, an empty message, a long one that fills the
    // strip, and a message change in the middle of a pass.
    ShownStrip s({"%Aab %Dc%%d", "", "Žluťoučký kůň %Fúpěl ďábelské ódy 0123456789 %Gkonec"});
    ASSERT_EQ(s.OnScreen(), s.Repainted());
    const int steps = 11 + 24 + 24 + 51 + 24 + 10;
    for (int i = 1; i <= steps; ++i) {
        s.strip->Step();
        if (i == 100)
            s.strip->SetText("%Bjiná zpráva uprostřed");
        if (i == 105)
            s.strip->SetAutoScroll(false);   // the pause shows the message from its start
        if (i == 106)
            s.strip->SetAutoScroll(true);
        ShownStrip::Settle();
        ASSERT_EQ(s.OnScreen(), s.Repainted()) << "after step " << i;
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
    EXPECT_EQ(s.paints.area, steps * cellPitchArea);
    EXPECT_EQ(s.OnScreen(), s.Repainted());
    // A step that changes no cell paints nothing: the blank strip at the end of a pass.
    ShownStrip blank({""});
    for (int i = 0; i < 5; ++i)
        blank.strip->Step();
    ShownStrip::Settle();
    EXPECT_EQ(blank.paints.area, 0);
}

} // namespace
