/*
 * Draws the game's two fixed pictures with QPainter: a 300 x 300 title and a 250 x 300 top list
 * background. TitlePicture paints the sky, the falling tiles, the title text and a word with one
 * letter missing, in that order, so each layer covers the ones before it. Its tiles come from the
 * day theme at double scale. TopListBackground fills the image with cream, then adds the header
 * band, the column headings, ten row slots at the kRowY heights, a footer and a frame. Both return
 * opaque RGB32 images and leave the colour key untouched.
 */
#include "assets/art/screenpictures.h"

#include "assets/art/skintheme.h"
#include "assets/art/tiles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace art {

namespace {

constexpr int kTitleSize = 300;
constexpr int kTopListWidth = 250;
constexpr int kTopListHeight = 300;

// The top list writes its rows at these heights, names from x 31 and scores from x 155.
constexpr std::array<int, 10> kRowY{112, 128, 144, 159, 175, 191, 207, 222, 238, 254};
// The dotted lines under each row run from kNameX to kNameRight and from kScoreX to kScoreRight.
constexpr int kNameX = 31;
constexpr int kNameRight = 150;
constexpr int kScoreX = 155;
constexpr int kScoreRight = 240;
// The window's close button stands at (224, 0), 21 x 21: its white "X" needs that corner of
// the band plain and dark, so the heading keeps clear of it.

// A tile twice the size of the play screen's, at (x, y).
void DrawBigTile(QPainter& p, double x, double y, char letter, const SkinTheme& theme)
{
    // Save and restore keep the translation and the doubled scale from leaking into later drawing.
    p.save();
    p.translate(x, y);
    p.scale(2.0, 2.0);
    DrawLetterTile(p, 0, 0, letter, theme);
    p.restore();
}

void DrawTitleSky(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, kTitleSize);
    sky.setColorAt(0.0, QColor(0x12, 0x1c, 0x52));
    sky.setColorAt(0.6, QColor(0x3b, 0x2a, 0x7c));
    sky.setColorAt(1.0, QColor(0x7a, 0x35, 0x7e));
    p.fillRect(0, 0, kTitleSize, kTitleSize, sky);
    // A radial glow centred on the picture, fading from alpha 90 to 0 at a radius of 150, is laid
    // over the sky.
    QRadialGradient glow(QPointF(150, 150), 150);
    glow.setColorAt(0.0, QColor(0xff, 0xd8, 0x80, 90));
    glow.setColorAt(1.0, QColor(0xff, 0xd8, 0x80, 0));
    p.fillRect(0, 0, kTitleSize, kTitleSize, glow);
}

// Letters tumbling down from the top, with faint trails behind them.
void DrawFallingLetters(QPainter& p, const SkinTheme& theme)
{
    struct Falling { double x, y; char letter; int trail; };
    // Each entry is x, y, letter and trail length. A negative y, as for 'A', starts the tile
    // partly above the picture.
    static constexpr std::array<Falling, 7> kFalling{{
        {18, 14, 'T', 26}, {70, -12, 'A', 18}, {124, 30, 'L', 34}, {190, 0, 'V', 22},
        {246, 22, 'O', 30}, {8, 96, 'K', 20}, {262, 92, 'Y', 16}}};
    for (const auto& f : kFalling) {
        QLinearGradient trail(0, f.y - f.trail, 0, f.y);
        trail.setColorAt(0.0, QColor(0xff, 0xff, 0xff, 0));
        trail.setColorAt(1.0, QColor(0xff, 0xff, 0xff, 70));
        // The trail fades from clear to alpha 70 at the tile's top edge. For example, 'T' at (18,
        // 14) with a trail of 26 fills x 22..44 and y −12..14.
        p.fillRect(QRectF(f.x + 4, f.y - f.trail, 22, f.trail), trail);
        DrawBigTile(p, f.x, f.y, f.letter, theme);
    }
}

void DrawOutlinedText(QPainter& p, const QRectF& box, const QFont& font, const QString& text,
                      const QColor& fill, const QColor& outline)
{
    QPainterPath path;
    // The text path is built at the origin and then moved so that its bounding box is centred in
    // box.
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    path.translate(box.center() - bounds.center());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shadow is filled first, offset by 3 pixels, so it lies beneath the outline.
    p.translate(3, 3);
    p.fillPath(path, QColor(0, 0, 0, 110));
    p.translate(-3, -3);
    // The first drawPath fills the text and strokes a 3-pixel outline. Filling again with no pen
    // covers the inner half of that stroke, so only 1.5 pixels show outside the letters.
    p.setPen(QPen(outline, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.drawPath(path);
    p.restore();
}

void DrawTitleText(QPainter& p)
{
    QFont script("Liberation Serif");
    script.setPixelSize(40);
    script.setItalic(true);
    script.setBold(true);
    DrawOutlinedText(p, QRectF(0, 78, kTitleSize, 46), script, QStringLiteral("Talvo's"),
                     QColor(0xff, 0xf0, 0xc0), QColor(0x5a, 0x1e, 0x40));

    QFont bold("Arial");
    bold.setPixelSize(64);
    bold.setBold(true);
    QLinearGradient gold(0, 126, 0, 186);
    gold.setColorAt(0.0, QColor(0xff, 0xf2, 0x9a));
    gold.setColorAt(0.5, QColor(0xff, 0xc4, 0x2a));
    gold.setColorAt(1.0, QColor(0xe0, 0x7a, 0x10));
    QPainterPath path;
    path.addText(0, 0, bold, QStringLiteral("Sypano"));
    // "Sypano" is centred at (150, 156). The gold gradient runs from y 126 to 186 in picture
    // coordinates, matching where the word lands.
    path.translate(QPointF(150, 156) - path.boundingRect().center());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(path.translated(3, 4), QColor(0, 0, 0, 120));
    p.setPen(QPen(QColor(0x4a, 0x16, 0x08), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // The gold fill goes over the 4-pixel stroke, leaving 2 pixels of dark outline outside the
    // letters.
    p.fillPath(path, gold);
    p.restore();

    QFont small("Arial");
    small.setPixelSize(13);
    small.setBold(true);
    p.setFont(small);
    p.setPen(QColor(0xe8, 0xdc, 0xff));
    p.drawText(QRect(0, 194, kTitleSize, 18), Qt::AlignCenter,
               QStringLiteral("skládejte slova z padajících písmen"));
}

// The word standing at the bottom, one letter still on its way into the gap.
void DrawWordForming(QPainter& p, const SkinTheme& theme)
{
    const QString word = QStringLiteral("SYPANO");
    constexpr int kStep = 32;
    constexpr int kMissing = 4;
    // x0 = (300 − 6 × 32) / 2 = 54.
    const int x0 = (kTitleSize - word.size() * kStep) / 2;
    constexpr int kRowY = 254;
    // The dark strip behind the row starts at x 48 and is 202 pixels wide, from y 250 and 38
    // pixels high.
    p.fillRect(x0 - 6, kRowY - 4, word.size() * kStep + 10, 38, QColor(0x0b, 0x10, 0x30, 150));
    for (int i = 0; i < word.size(); ++i) {
        // Index 4, 'N', is left out of the row and drawn 24 pixels higher at fallX = 54 + 128 =
        // 182.
        if (i == kMissing)
            continue;
        DrawBigTile(p, x0 + i * kStep, kRowY, word.at(i).toLatin1(), theme);
    }
    const double fallX = x0 + kMissing * kStep;
    QLinearGradient trail(0, kRowY - 58, 0, kRowY - 22);
    trail.setColorAt(0.0, QColor(0xff, 0xff, 0xff, 0));
    trail.setColorAt(1.0, QColor(0xff, 0xff, 0xff, 110));
    p.fillRect(QRectF(fallX + 4, kRowY - 58, 22, 36), trail);
    DrawBigTile(p, fallX, kRowY - 24, word.at(kMissing).toLatin1(), theme);
    p.setPen(QPen(QColor(0xff, 0xe0, 0x80), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // A dashed box marks the gap where the falling letter belongs.
    p.drawRect(QRectF(fallX + 0.5, kRowY + 0.5, 29, 29));
}

void DrawTopListHeader(QPainter& p)
{
    // The band is 92 pixels high, with a 2-pixel gold rule at y 92 and 93 below it.
    QLinearGradient band(0, 0, 0, 92);
    band.setColorAt(0.0, QColor(0x14, 0x1f, 0x55));
    band.setColorAt(1.0, QColor(0x34, 0x4c, 0xa2));
    p.fillRect(0, 0, kTopListWidth, 92, band);
    p.fillRect(0, 92, kTopListWidth, 2, QColor(0xf0, 0xb8, 0x30));

    QFont big("Arial");
    big.setPixelSize(34);
    big.setBold(true);
    QPainterPath path;
    path.addText(0, 0, big, QStringLiteral("TOP 10"));
    // The heading is centred at x 118 rather than the picture's middle at 125. The subtitle box,
    // 236 wide, shares that centre.
    path.translate(QPointF(118, 40) - path.boundingRect().center());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(path.translated(2, 2), QColor(0, 0, 0, 120));
    p.fillPath(path, QColor(0xff, 0xcc, 0x33));
    p.restore();

    QFont sub("Arial");
    sub.setPixelSize(15);
    sub.setBold(true);
    p.setFont(sub);
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.drawText(QRect(0, 62, 236, 20), Qt::AlignCenter, QStringLiteral("Nejlepší hráči"));
}

void DrawColumnHeadings(QPainter& p)
{
    QFont f("Arial");
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x8a, 0x7a, 0x5a));
    // The headings sit at y 96..109, between the gold rule and the first row at 112.
    p.drawText(QRect(kNameX, 96, 100, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Jméno"));
    p.drawText(QRect(kScoreX, 96, 80, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Skóre"));
}

void DrawRowSlot(QPainter& p, int row, int y)
{
    static constexpr std::array<QRgb, 3> kMedals{qRgb(0xf4, 0xc4, 0x30), qRgb(0xc4, 0xc8, 0xd0),
                                                 qRgb(0xd8, 0x8c, 0x50)};
    // Every second row gets a light stripe from x 4 to 246, starting one pixel above the row.
    if (row % 2 == 1)
        p.fillRect(4, y - 1, kTopListWidth - 8, 15, QColor(0xf3, 0xec, 0xd6));
    // The first three rows get a medal in rank order. Antialiasing is switched off again
    // afterwards so the text and dotted lines stay crisp.
    if (row < 3) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kMedals[row]));
        p.drawRoundedRect(QRectF(7, y - 0.5, 21, 14), 6, 6);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    QFont f("Arial");
    f.setPixelSize(11);
    f.setBold(row < 3);
    p.setFont(f);
    p.setPen(QColor(0x5a, 0x4a, 0x30));
    // The rank number is right-aligned in x 6..27, over the medal.
    p.drawText(QRect(6, y - 1, 21, 15), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(row + 1) + QLatin1Char('.'));
    p.setPen(QPen(QColor(0xc8, 0xb8, 0x90), 1.0, Qt::DotLine));
    // The dotted rule sits 13 pixels below the row top; for example, it falls at y 125 for row 0.
    p.drawLine(kNameX, y + 13, kNameRight, y + 13);
    p.drawLine(kScoreX, y + 13, kScoreRight, y + 13);
}

void DrawTopListFooter(QPainter& p)
{
    QFont f("Liberation Serif");
    f.setPixelSize(13);
    f.setItalic(true);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xb0, 0x98, 0x68));
    p.drawText(QRect(0, 274, kTopListWidth, 18), Qt::AlignCenter, QStringLiteral("Talvo's Sypano"));
}

void DrawTopListFrame(QPainter& p)
{
    p.setPen(QPen(QColor(0x14, 0x1f, 0x55), 2.0));
    p.setBrush(Qt::NoBrush);
    // A 2-pixel navy frame surrounds the whole picture. The gold rectangle inside it encloses
    // everything below the header, from y 95.5 down to 296.5.
    p.drawRect(QRectF(1, 1, kTopListWidth - 2, kTopListHeight - 2));
    p.setPen(QPen(QColor(0xf0, 0xb8, 0x30), 1.0));
    p.drawRect(QRectF(3.5, 95.5, kTopListWidth - 7, kTopListHeight - 99));
}

} // namespace

QImage TitlePicture()
{
    // The image starts uninitialised, so the sky must be drawn first, because it covers every
    // pixel.
    QImage img(kTitleSize, kTitleSize, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const SkinTheme theme = DayTheme();
    DrawTitleSky(p);
    DrawFallingLetters(p, theme);
    DrawTitleText(p);
    DrawWordForming(p, theme);
    // Painting is ended before the image is returned.
    p.end();
    return img;
}

QImage TopListBackground()
{
    QImage img(kTopListWidth, kTopListHeight, QImage::Format_RGB32);
    // Cream fills every pixel first, since the later steps paint only parts of the picture.
    img.fill(QColor(0xfd, 0xf8, 0xea));
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    DrawTopListHeader(p);
    DrawColumnHeadings(p);
    // One slot is drawn for each entry of kRowY.
    for (int row = 0; row < static_cast<int>(kRowY.size()); ++row)
        DrawRowSlot(p, row, kRowY[row]);
    DrawTopListFooter(p);
    DrawTopListFrame(p);
    p.end();
    return img;
}

} // namespace art
