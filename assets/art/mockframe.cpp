/*
 * Composes sample play screens and a filled-in top list from the generated pictures, so the
 * alignment of the pieces can be checked by eye. DrawKeyed copies a picture's pixels, skips the
 * key and clips them to the surface. DrawTile picks the letter strip or the special strip.
 * MockFrame layers the background, the mask, the marks, the numbers, the lives and the tiles,
 * placing the left-hand pieces from the word length. MockTopList writes ten sample rows over the
 * top list background.
 */
#include "assets/art/mockframe.h"

#include "assets/art/keyedimage.h"
#include "assets/art/skinlayout.h"

#include <QPainter>

namespace art {

namespace {

using namespace layout;

// The copy is done pixel by pixel from the source rectangle to (x, y). Pixels that fall outside
// the surface are dropped.
void DrawKeyed(QImage& surface, const QImage& picture, QRect source, int x, int y)
{
    for (int py = 0; py < source.height(); ++py)
        for (int px = 0; px < source.width(); ++px) {
            const QRgb c = picture.pixel(source.x() + px, source.y() + py) & 0xFFFFFF;
            const int sx = x + px;
            const int sy = y + py;
            // Key pixels leave whatever lies beneath them. Alpha is forced to opaque because the
            // surface is RGB32.
            if (c != (kColourKey & 0xFFFFFF) && sx >= 0 && sy >= 0 && sx < surface.width()
                && sy < surface.height())
                surface.setPixel(sx, sy, c | 0xFF000000);
        }
}

void DrawTile(QImage& s, const std::vector<NamedPicture>& skin, int kind, int x, int y)
{
    // Kinds 1 to 26 are letters, taken from column kind − 1 of skin[2]. Kinds from 27 up are
    // specials, taken from column kind − 27 of skin[3]; for example, kind 36 is special column 9.
    if (kind <= 26)
        DrawKeyed(s, skin[2].Picture, QRect((kind - 1) * kCell, 0, kCell, kCell), x, y);
    else
        DrawKeyed(s, skin[3].Picture, QRect((kind - 27) * kCell, 0, kCell, kCell), x, y);
}

void DrawWhole(QImage& s, const QImage& picture, int x, int y)
{
    DrawKeyed(s, picture, picture.rect(), x, y);
}

void DrawNumber(QPainter& p, int x, int y, int value)
{
    QFont f("Arial", 12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    const QFontMetrics m(f);
    p.drawText(x, y + m.ascent(), QString::number(value));
}

} // namespace

QImage MockFrame(const std::vector<NamedPicture>& skin, int wordLength)
{
    // a moves one cell left for each extra letter. The mask, the left mark, the left bin and the
    // word are all placed relative to a.
    const int a = kCell * (kFieldColumns - wordLength);
    // left() keeps the first wordLength letters; any length above 12 keeps all 12.
    const QString word = QStringLiteral("SYPANOHRAJES").left(wordLength);
    QImage s(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    // Order matters here: the mask covers the background left of the word, and the marks go over
    // both.
    DrawWhole(s, skin[0].Picture, 0, 0);
    DrawWhole(s, skin[5].Picture, a - kMaskLeftOfA, 0);
    DrawWhole(s, skin[4].Picture, a + 32, kOpeningY);
    DrawWhole(s, skin[4].Picture, kRightMarkX, kOpeningY);
    {
        QPainter p(&s);
        DrawNumber(p, kNumberX, kScoreY, -1250);
        DrawNumber(p, kNumberX, kBlocksY, 37);
        DrawNumber(p, kLevelX, kLevelY, 12);
        DrawNumber(p, kNumberX, kBestY, 987654);
    }
    for (int i = 0; i < 5; ++i)
        DrawWhole(s, skin[1].Picture, kPanelX + kLifeStep * i, kLivesY);
    for (int i = 0; i < word.size(); ++i)
        DrawTile(s, skin, word.at(i).unicode() - 64, a + 42 + kCell * i, kWordY);
    const int firstColumn = kFieldColumns - wordLength;
    for (int c = firstColumn; c < kFieldColumns; ++c)
        DrawTile(s, skin, 1 + (c * 7) % 26, kFieldX + kCell * c, kCell * 17);
    // One special tile sits on top of the first word column, one row up.
    DrawTile(s, skin, 27 + 9, kFieldX + kCell * firstColumn, kCell * 16);
    for (int k = 0; k < 9; ++k) {
        // Both bins are filled from slot 0 upward. The right bin's specials are shifted by three
        // and wrap at 12; for example, k = 8 gives kind 27 + 11.
        DrawTile(s, skin, 27 + k, a + 16, kSlot0Y - kCell * k);
        DrawTile(s, skin, 27 + (k + 3) % 12, kRightBinX, kSlot0Y - kCell * k);
    }
    // Kind 19, the letter 'S', hangs in column 11 as a falling piece.
    DrawTile(s, skin, 19, kFieldX + kCell * 11, kCell * 4);
    return s;
}

QImage MockTopList(const QImage& background)
{
    // The same row heights as kRowY in screenpictures.cpp.
    static constexpr int kRowY[] = {112, 128, 144, 159, 175, 191, 207, 222, 238, 254};
    QImage s = background.copy();
    QPainter p(&s);
    QFont f("Arial", 8);
    for (int row = 0; row < 10; ++row) {
        f.setBold(row < 3);
        p.setFont(f);
        p.setPen(QColor(0, 0, 128));
        const int baseline = kRowY[row] + QFontMetrics(f).ascent();
        p.drawText(31, baseline, QStringLiteral("Příliš žluťoučký kůň"));
        // Scores start at −123456 and rise by 41000 per row, so row 9 gets 245544.
        p.drawText(155, baseline, QString::number(-123456 + row * 41000));
    }
    QFont x("Arial");
    x.setPixelSize(11);
    x.setBold(true);
    p.setFont(x);
    p.setPen(Qt::white);
    // The X is drawn where the close button stands, so it can be checked against the header band.
    p.drawText(QRect(224, 0, 21, 21), Qt::AlignCenter, QStringLiteral("X"));
    return s;
}

} // namespace art
