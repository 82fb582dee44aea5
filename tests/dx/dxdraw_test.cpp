/*
 * Checks the play surface dx::TDXDraw one behaviour at a time: a test draws into it through Fill,
 * through Canvas() text, or by painting on Surface() directly, then calls Flip, and compares
 * Presented(), LastFlipRegion(), RepaintingFlips() or the window's backing store with what it
 * expects. Text is checked against a QPainter reference, or against the same text drawn away from
 * the edges. The helpers find the inked area and count colours in it, and WriteNumber wraps the
 * canvas calls each text test repeats, always ending with Release before the surface is read or
 * flipped.
 */
#include <gtest/gtest.h>

#include "platform/dx/dxdraw.h"

#include <QAccessible>
#include <QBackingStore>
#include <QPainter>
#include <QTest>

namespace {

// The colour WriteNumber sets; counting it inside the ink shows glyphs were drawn, not only a
// brush.
const QRgb kNavy = qRgb(0, 0, 128);

// The bounding box of the pixels that differ from `background`.
QRect InkOf(const QImage& image, QRgb background)
{
    // Starts empty and stays empty when no pixel differs, which the tests check with isEmpty.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

int CountPixels(const QImage& image, const QRect& area, QRgb color)
{
    int count = 0;
    // QRect's bottom and right are inclusive, so these loops cover exactly the box InkOf returns.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == color;
    }
    return count;
}

void WriteNumber(dx::TDXDraw& draw, int x, int y, const std::string& text, bool clear)
{
    dx::SurfaceCanvas& canvas = draw.Canvas();
    // The reference in the first test expects this to render like a 16-pixel bold Arial.
    canvas.SetFont(QStringLiteral("Arial"), 12, true);
    canvas.SetColor(QColor(0, 0, 128));
    canvas.SetBrushClear(clear);
    canvas.TextOut(x, y, text);
    canvas.Release();
}

TEST(PlaySurface, TextStandsWithItsTopLeftAtThePointInNavy)
{
    dx::TDXDraw draw;
    draw.Fill(0x000000FF);   // $00BBGGRR: red
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(draw.Surface().pixel(0, 0), red);
    WriteNumber(draw, 277, 124, "-1234", true);
    WriteNumber(draw, 277, 124, "-1234", true);   // again, from the glyph cache

    // The reference is built with QPainter on the same background; drawText takes a baseline, so
    // the ascent is added to put the text's top at 124 as TextOut does.
    QImage reference(400, 300, QImage::Format_RGB32);
    reference.fill(red);
    {
        QPainter painter(&reference);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 128));
        const QPoint baseline(277, 124 + QFontMetrics(font).ascent());
        painter.drawText(baseline, QStringLiteral("-1234"));
        // Drawn twice like the surface's text, so antialiased edges blend the same way in both.
        painter.drawText(baseline, QStringLiteral("-1234"));
    }
    const QRect ink = InkOf(draw.Surface(), red);
    const QRect expected = InkOf(reference, red);
    ASSERT_FALSE(ink.isEmpty());
    // Horizontal extents may differ by a pixel or two; the rows of the ink must match exactly.
    EXPECT_LE(std::abs(ink.left() - expected.left()), 1);
    EXPECT_LE(std::abs(ink.right() - expected.right()), 2);
    EXPECT_EQ(ink.top(), expected.top());
    EXPECT_EQ(ink.bottom(), expected.bottom());
    EXPECT_GE(ink.left(), 277);
    EXPECT_GE(ink.top(), 124);
    EXPECT_GT(CountPixels(draw.Surface(), ink, kNavy), 20);
    // Red inside the ink box shows the clear brush leaves the picture between the glyphs.
    EXPECT_GT(CountPixels(draw.Surface(), ink, red), 20) << "the clear brush shows the picture";
}

TEST(PlaySurface, AnOpaqueBrushCoversThePictureBehindTheText)
{
    dx::TDXDraw draw;
    draw.Fill(0x000000FF);
    WriteNumber(draw, 10, 10, "88", false);
    const QRect ink = InkOf(draw.Surface(), qRgb(255, 0, 0));
    // With an opaque brush no red is left anywhere in the text's box.
    EXPECT_EQ(CountPixels(draw.Surface(), ink, qRgb(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(draw.Surface(), ink, kNavy), 10);
}

TEST(PlaySurface, FlipPresentsOnlyTheChangedRows)
{
    dx::TDXDraw draw;
    // Black matches what the surface starts with and shows, so this flip finds nothing changed.
    draw.Fill(0);
    draw.Flip();
    EXPECT_TRUE(draw.LastFlipRegion().isEmpty());
    EXPECT_EQ(draw.RepaintingFlips(), 0);

    // Painting straight onto Surface() counts as a change too; the temporary painter ends with the
    // statement, before Flip.
    QPainter(&draw.Surface()).fillRect(42, 30, 15, 15, Qt::yellow);
    { QPainter(&draw.Surface()).fillRect(300, 200, 20, 5, Qt::green); }
    draw.Flip();
    // The region holds the two rectangles themselves, not the box round both.
    EXPECT_EQ(draw.LastFlipRegion(), QRegion(QRect(42, 30, 15, 15)) + QRect(300, 200, 20, 5));
    EXPECT_EQ(draw.RepaintingFlips(), 1);
    EXPECT_EQ(draw.Presented(), draw.Surface());

    draw.Flip();
    EXPECT_TRUE(draw.LastFlipRegion().isEmpty());
    EXPECT_EQ(draw.RepaintingFlips(), 1);

    // Once lost the surface cannot be drawn on: the white fill is dropped and the black frame
    // stays shown.
    draw.SetLostForTests(true);
    EXPECT_FALSE(draw.CanDraw());
    draw.Fill(0x00FFFFFF);
    draw.Flip();
    EXPECT_EQ(draw.Presented().pixel(0, 0), qRgb(0, 0, 0));
}

// Flips of a shown window put their frames in its backing store, at the surface's place, pixel
// for pixel, and leave the rest of the window as it was painted.
TEST(PlaySurface, FlipsOfAShownWindowReachItsBackingStore)
{
    // A blue window round a surface placed at (10, 20), so pixels outside the surface show whether
    // Flip touched them.
    QWidget window;
    window.setFixedSize(420, 330);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    window.setPalette(palette);
    auto* draw = new dx::TDXDraw(&window);
    draw->move(10, 20);
    window.show();
    // The backing store only exists once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    draw->Fill(0);
    draw->Flip();
    QCoreApplication::processEvents();
    const auto stored = [&window] {
        return static_cast<QImage*>(window.backingStore()->paintDevice())->convertToFormat(QImage::Format_RGB32);
    };
    for (int frame = 0; frame < 4; ++frame) {
        QPainter painter(&draw->Surface());
        // Each frame gets its own colour, and the strip at the right widens to reach column 399,
        // the surface's last.
        painter.fillRect(20 * frame, 7 * frame, 30, 12, QColor::fromRgb(0x102030 * (frame + 1)));
        painter.fillRect(399 - frame, 250, 1 + frame, 50, Qt::yellow);
        painter.end();
        draw->Flip();
        const QImage shown = stored();
        // The part of the backing store under the surface must equal Presented() exactly, while
        // the corners outside stay blue.
        ASSERT_EQ(shown.copy(QRect(draw->pos(), draw->size())), draw->Presented()) << "frame " << frame;
        EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255));
        EXPECT_EQ(shown.pixel(415, 325), qRgb(0, 0, 255));
    }
}

// Numbers that count side by side, in the same rows, and one below them, above and beside one
// another: each frame reaches the backing store whole.
TEST(PlaySurface, NumbersThatCountReachTheBackingStore)
{
    // Window and surface are both 400 by 300 at the origin, so the whole backing store is compared
    // with Presented().
    QWidget window;
    window.setFixedSize(400, 300);
    auto* draw = new dx::TDXDraw(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto stored = [&window] {
        return static_cast<QImage*>(window.backingStore()->paintDevice())->convertToFormat(QImage::Format_RGB32);
    };
    for (int frame = 0; frame < 6; ++frame) {
        draw->Fill(0x00C0C0C0);
        // Rows 100, 117 and 134 put the numbers right above and below one another; the one at x
        // 200 switches between opaque and clear brushes.
        WriteNumber(*draw, 20, 100, std::to_string(1000 + frame), true);
        WriteNumber(*draw, 200, 100, std::to_string(2000 + 3 * frame), frame % 2 == 0);
        WriteNumber(*draw, 20, 117, std::to_string(3000 + frame % 3), true);
        WriteNumber(*draw, 20, 134, std::to_string(4000 + frame % 2), true);
        draw->Flip();
        QCoreApplication::processEvents();
        ASSERT_EQ(stored(), draw->Presented()) << "frame " << frame;
    }
}

TEST(PlaySurface, AnEnlargedSurfaceIsScaledByAWholeFactorWithoutSmoothing)
{
    dx::TDXDraw draw;
    // Twice 400 by 300 is 800 by 600, leaving (850 - 800) / 2 = 25 and (620 - 600) / 2 = 10 as the
    // offsets.
    draw.resize(850, 620);   // room for twice the size, centred
    draw.Fill(0);
    // Doubled, this pixel covers (20..21, 20..21) past the origin; the neighbours checked below
    // stay black when no smoothing blends it.
    draw.Surface().setPixel(10, 10, qRgb(255, 255, 255));
    draw.Flip();
    const QImage shown = draw.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin(25, 10);
    for (const QPoint p : {QPoint(20, 20), QPoint(21, 21)})
        EXPECT_EQ(shown.pixel(origin + p), qRgb(255, 255, 255)) << p.x();
    for (const QPoint p : {QPoint(19, 20), QPoint(22, 21), QPoint(20, 22)})
        EXPECT_EQ(shown.pixel(origin + p), qRgb(0, 0, 0)) << p.x();
}

TEST(PlaySurface, TellsAssistiveTechnologyWhatItIs)
{
    dx::TDXDraw draw;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&draw);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Hrací plocha"));
    EXPECT_EQ(draw.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(draw.cursor().shape(), Qt::BlankCursor);
}

} // namespace

// Text cut off at an edge shows exactly the part of the whole text that lies on the surface,
// blended over a picture that moves with the text.
TEST(PlaySurface, TextCutOffAtAnEdgeIsThePartOfTheWholeText)
{
    // The picture is shifted with the text's place, so wherever the text stands it lies over the
    // same colours.
    const auto paintPicture = [](dx::TDXDraw& draw, QPoint origin) {
        QImage& surface = draw.Surface();
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                const int px = x - origin.x() + 50;
                const int py = y - origin.y() + 50;
                surface.setPixel(x, y, qRgb((px * 7) & 255, (py * 11) & 255, 200));
            }
    };
    const QPoint at(150, 120);
    dx::TDXDraw whole;
    paintPicture(whole, at);
    WriteNumber(whole, at.x(), at.y(), "-1234567", true);
    // Places cut by the left, right, top and bottom edges in turn.
    for (const QPoint& cut : {QPoint(-13, 40), QPoint(370, 100), QPoint(20, -7), QPoint(300, 290)}) {
        dx::TDXDraw part;
        paintPicture(part, cut);
        WriteNumber(part, cut.x(), cut.y(), "-1234567", true);
        for (int dy = -10; dy < 40; ++dy)
            for (int dx = -20; dx < 140; ++dx) {
                const QPoint here = cut + QPoint(dx, dy);
                // Pixels outside the cut surface have nothing to compare.
                if (!part.Surface().rect().contains(here))
                    continue;
                ASSERT_EQ(part.Surface().pixel(here), whole.Surface().pixel(at + QPoint(dx, dy)))
                    << cut.x() << "," << cut.y() << " at " << dx << "," << dy;
            }
    }
}
