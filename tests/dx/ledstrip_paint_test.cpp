// The LED strip's frame against the same dots filled one rectangle at a time, and a step that
// changes no cell asks for no repaint.
#include "platform/vr/font5x7.h"
#include "platform/vr/matrix.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the expected frame by hand: black background, then each visible cell's 5x7 glyph as 2x2
// dots on a 3 px pitch, lit dots in the cell's colour and unlit ones in the low palette colour.
// Cells follow each other CellWidth plus CellSpacing apart.
QImage PaintedByRectangles(const vr::TVrMatrix& strip)
{
    QImage image(strip.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    const std::vector<vr::TVrMatrix::Cell> cells = strip.VisibleCells();
    for (size_t c = 0; c < cells.size(); ++c) {
        const vr::Glyph glyph = vr::Font5x7(cells[c].ch);
        const int x = static_cast<int>(c) * (vr::TVrMatrix::CellWidth + vr::TVrMatrix::CellSpacing);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                // Bit 4 of a glyph row is the leftmost column: col 0 shifts by 4, col 4 by 0.
                const bool lit = (glyph[static_cast<size_t>(row)] >> (4 - col)) & 1;
                painter.fillRect(x + col * 3, row * 3, 2, 2, lit ? cells[c].color : strip.PaletteLow());
            }
    }
    return image;
}

// Counts paint events reaching the strip and returns false, so the event still goes on and the
// strip paints as usual.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST(LedStripPaint, FrameMatchesTheDotsFilledOneByOne)
{
    vr::TVrMatrix strip;
    strip.SetTimeInterval(1000000);
    strip.SetText("%9Ahoj %Csvěte%0 ŽLUŤOUČKÝ 0123");
    strip.SetPaletteLow(QColor(40, 60, 0));
    struct Case {
        const char* What;
        int Leds;
        int Steps;
        QSize Size;
    };
    const Case cases[] = {
        {"still, from its start", 24, 0, {}},
        {"scrolled in from the right", 24, 5, {}},
        {"scrolled on", 24, 30, {}},
        {"few cells", 3, 12, {}},
        {"wider than its cells: black beyond", 24, 20, {400, 24}},
        {"narrower than its cells: cut off", 24, 28, {100, 15}},
    };
    for (const Case& c : cases) {
        strip.SetLeds(c.Leds);
        // An invalid default QSize keeps the current size, so cases after a resize keep the
        // resized strip.
        if (c.Size.isValid())
            strip.resize(c.Size);
        // Steps add up across cases, since the strip is not reset between them; autoscroll is on
        // only for cases that step.
        strip.SetAutoScroll(c.Steps > 0);
        for (int i = 0; i < c.Steps; ++i)
            strip.Step();
        // grab() renders the widget into a pixmap, so this compares what the strip paints without
        // it being shown.
        EXPECT_EQ(strip.grab().toImage().convertToFormat(QImage::Format_RGB32), PaintedByRectangles(strip))
            << c.What;
    }
}

TEST(LedStripPaint, AStepRepaintsOnlyWhenACellChanges)
{
    vr::TVrMatrix strip;
    strip.SetTimeInterval(1000000);
    strip.SetLeds(4);
    strip.SetAutoScroll(true);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    PaintCounter counter;
    strip.installEventFilter(&counter);
    // A message passing through, a pass's end, and a blank strip running on.
    for (const std::string text : {"AB", "A%CA", ""}) {
        strip.SetText(text);
        QTest::qWait(30);
        for (int i = 0; i < 14; ++i) {
            const std::vector<vr::TVrMatrix::Cell> before = strip.VisibleCells();
            // Paint events plus StepsOnStore: the sum must rise by one for a step that changes the
            // visible cells and stay put otherwise.
            const int paints = counter.paints + strip.StepsOnStore();
            strip.Step();
            // The wait lets a requested repaint be delivered before counting.
            QTest::qWait(30);
            const bool changed = before != strip.VisibleCells();
            EXPECT_EQ(counter.paints + strip.StepsOnStore() - paints, changed ? 1 : 0)
                << '"' << text << "\" step " << i;
        }
    }
}

// A step paints only the cell that comes in, over the pixels moved along: what the window
// shows after many steps, text changes and a pass's end is still every dot where it belongs.
TEST(LedStripPaint, TheWindowShowsTheDotsAfterStepsThatPaintOnlyTheCellComingIn)
{
    vr::TVrMatrix strip;
    strip.SetTimeInterval(1000000);
    strip.SetLeds(6);
    strip.SetPaletteLow(QColor(40, 60, 0));
    strip.SetAutoScroll(true);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    for (const std::string text : {"%9AHOJ %CSVETE", "0123 %2X", ""}) {
        strip.SetText(text);
        for (int i = 0; i < 13; ++i) {
            strip.Step();
            QTest::qWait(5);
            SCOPED_TRACE(testing::Message() << '"' << text << "\" step " << i);
            // Grabs the screen, not the widget, so the comparison sees the pixels left by earlier
            // partial paints rather than a fresh full render; copy(strip.rect()) trims it to the
            // strip.
            const QImage shown = strip.screen()->grabWindow(strip.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.copy(strip.rect()), PaintedByRectangles(strip));
        }
    }
}
