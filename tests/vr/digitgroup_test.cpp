/*
 * Tests the digit group: how a value becomes the right-aligned text of its cells, how its segments
 * are painted in the low and high palette colours, and how Redraw paints synchronously. The
 * painting tests grab the widget to an image and count pixels of one exact colour.
 */
#include "platform/vr/digitgroup.h"

#include <QEvent>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor Green(0, 128, 0);
const QColor Lime(0, 255, 0);

TEST(DigitGroup, NumberIsRightAlignedInItsCells)
{
    struct Case {
        int digits, decimals;
        bool leadingZero;
        double value;
        const char* text;
    };
    // One character per digit cell plus one for the point when there are decimals. For example, 5
    // digits and 1 decimal give 6 characters, so 150 becomes " 150.0", with the unused high cell
    // blank unless leadingZero is set.
    const Case cases[] = {
        {5, 1, false, 150, " 150.0"},
        {5, 1, false, 5, "   5.0"},
        {5, 1, false, 0, "   0.0"},
        {5, 1, true, 150, "0150.0"},
        {5, 1, false, 999, " 999.0"},
        {5, 0, false, 150, "  150"},
        {5, 2, false, 1.5, "  1.50"},
        {3, 0, false, 12345, "345"},     // too many digits: the lowest ones stay, as on a counter
        {5, 1, false, -2.5, "  -2.5"},
        {5, 1, false, -0.01, "   0.0"},  // rounds to zero: no minus
    };
    for (const Case& c : cases) {
        vr::TVrDigitGroup d;
        d.SetDigits(c.digits);
        d.SetDecimals(c.decimals);
        d.SetLeadingZero(c.leadingZero);
        d.SetValue(c.value);
        EXPECT_EQ(d.DisplayText(), QString::fromLatin1(c.text)) << c.value;
    }
}

// The comparison is exact, so only pixels painted in precisely this colour are counted.
int CountPixels(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// A 161 x 35 body showing 150.0, with green as the low and lime as the high colour, which the
// paint tests tell apart.
struct Body : vr::TVrDigitGroup {
    Body()
    {
        resize(161, 35);
        SetDigits(5);
        SetDecimals(1);
        SetPaletteLow(Green);
        SetPaletteHigh(Lime);
        SetValue(150);
    }
};

TEST(DigitGroup, SegmentsTakeThePalettesColours)
{
    Body d;
    QImage image = d.grab().toImage();
    EXPECT_GT(CountPixels(image, Green), 0);
    EXPECT_GT(CountPixels(image, Lime), 0);

    d.SetPaletteLow(Qt::black);   // a right answer: only the lit digits stay visible
    image = d.grab().toImage();
    EXPECT_EQ(CountPixels(image, Green), 0);
    EXPECT_GT(CountPixels(image, Lime), 0);

    d.SetPaletteLow(Green);
    d.SetPaletteHigh(Green);      // a wrong answer: the number no longer stands out
    image = d.grab().toImage();
    EXPECT_EQ(CountPixels(image, Lime), 0);
    EXPECT_EQ(d.PaletteHigh(), Green);
}

TEST(DigitGroup, MoreLitSegmentsForEightsThanForOnes)
{
    Body d;
    d.SetValue(1111.1);
    const int ones = CountPixels(d.grab().toImage(), Lime);
    d.SetValue(8888.8);
    const int eights = CountPixels(d.grab().toImage(), Lime);
    // The factor 2 is a loose bound: every cell lights far more segments for an eight than for a
    // one.
    EXPECT_GT(eights, 2 * ones);
}

// Counts paint events without consuming them, so the widget still paints normally.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

TEST(DigitGroup, RedrawPaintsAtOnceWithoutTheEventLoop)
{
    Body d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    PaintCounter counter;
    d.installEventFilter(&counter);
    // A palette change alone must not paint synchronously. Redraw must then deliver exactly one
    // paint event at once instead of queueing an update.
    d.SetPaletteLow(Qt::black);
    EXPECT_EQ(counter.paints, 0);
    d.Redraw();
    EXPECT_EQ(counter.paints, 1);
}

} // namespace
