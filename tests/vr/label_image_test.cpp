/*
 * Tests two picture widgets. TVrLabel draws an embossed caption whose highlight colour must be on
 * the topmost inked row and whose shadow colour must be on the bottom one. vcl::TImage shows a
 * picture unscaled from its top-left corner and draws text into it. The row helpers scan an image
 * for pixels that differ from a given background.
 */
#include "platform/rtl/errors.h"
#include "platform/vcl/image.h"
#include "platform/vr/label.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// The first and the last row (from the top) that hold anything but the background.
std::pair<int, int> InkedRows(const QImage& image, QColor background)
{
    // Both rows stay -1 when every pixel equals the background.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

// Gives the leftmost non-background colour of the row, or the background itself when the row is
// blank.
QColor InkOfRow(const QImage& image, int y, QColor background)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != background)
            return image.pixelColor(x, y);
    return background;
}

TEST(Label, HighlightLiesAboveTheTextAndShadowBelow)
{
    vr::TVrLabel label;
    label.resize(120, 25);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(19);
    // With antialiasing off, no edge pixel is blended, so the outermost inked rows carry the exact
    // red and blue.
    font.setStyleStrategy(QFont::NoAntialias);
    label.SetFont(font);
    label.SetCaption(QStringLiteral("Gratuluji"));
    label.SetFontColor(Qt::white);
    label.SetColorHighlight(Red);
    label.SetColorShadow(Blue);
    label.SetBackground(Qt::black);
    const QImage image = label.grab().toImage();
    const auto [first, last] = InkedRows(image, Qt::black);
    ASSERT_GE(first, 0);
    EXPECT_EQ(InkOfRow(image, first, Qt::black), Red);
    EXPECT_EQ(InkOfRow(image, last, Qt::black), Blue);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
}

QImage Filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    // The image is always filled as RGB32 and then converted, so convertToFormat builds the colour
    // table when the target is indexed.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.convertToFormat(format);
}

TEST(Image, PictureIsShownUnstretchedFromTheCorner)
{
    vcl::TImage image;
    image.resize(20, 20);
    image.SetPicture(Filled(QSize(5, 5), Red));
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixelColor(4, 4), Red);
    EXPECT_NE(shown.pixelColor(10, 10), Red);
}

TEST(Image, TextIsDrawnOnThePictureAlsoOnAPalettePicture)
{
    // Format_Indexed8 checks that TextOut also works on a picture of palette indices. The result
    // is converted back to RGB32 before it is scanned.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8}) {
        vcl::TImage image;
        image.SetPicture(Filled(QSize(60, 30), Qt::white, format));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(12);
        font.setBold(true);
        image.TextOut(2, 2, QStringLiteral("anonym"), font, Blue);
        EXPECT_EQ(image.Picture().size(), QSize(60, 30));
        const auto [first, last] = InkedRows(image.Picture().convertToFormat(QImage::Format_RGB32), Qt::white);
        EXPECT_GE(first, 2) << format;   // the text's top-left corner is at (2, 2)
        EXPECT_GT(last, first) << format;
    }
}

TEST(Image, TextOnAPictureThatIsNoBitmapRaisesAndLeavesItClean)
{
    vcl::TImage image;
    const QImage picture = Filled(QSize(30, 30), Qt::white);
    image.SetPicture(picture);
    // With the bitmap flag cleared, TextOut must raise rtl::Exception and leave the picture equal
    // to what was set, as the check after the catch confirms.
    image.SetIsBitmap(false);
    EXPECT_FALSE(image.HasBitmap());
    try {
        image.TextOut(0, 0, QStringLiteral("x"), QFont(), Blue);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(image.Picture(), picture);
    image.SetPicture(picture);   // a new picture is a bitmap again
    EXPECT_TRUE(image.HasBitmap());
}

} // namespace
