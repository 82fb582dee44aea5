/*
 * Draws the 15 x 15 tiles. DrawBevel lays a flat face with 1 px light top and left edges and dark
 * bottom and right edges, and each tile then paints its letter or symbol over it. LetterTiles and
 * SpecialTiles put tile k at x = 15 k in a single row, so the tiles exactly cover the image, then
 * hand the row to AvoidKey. DrawHeart is also called from the icon code for the life icon.
 */
#include "assets/art/tiles.h"

#include "assets/art/keyedimage.h"
#include "assets/art/skinlayout.h"

#include <QPainterPath>
#include <array>

namespace art {

namespace {

using layout::kCell;

// The dark edges are drawn after the light ones, so only the top-left corner pixel stays light;
// the top-right and bottom-left corners come out dark. Antialiasing is off for exact 1 px lines,
// and save/restore gives the caller back its render hints.
void DrawBevel(QPainter& p, int x, int y, const QColor& face, const QColor& light,
               const QColor& dark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(x, y, kCell, kCell, face);
    p.fillRect(x, y, kCell, 1, light);
    p.fillRect(x, y, 1, kCell, light);
    p.fillRect(x, y + kCell - 1, kCell, 1, dark);
    p.fillRect(x + kCell - 1, y, 1, kCell, dark);
    p.restore();
}

// Built anew for each letter tile: 12 px bold Arial with full hinting.
QFont LetterFont()
{
    QFont f("Arial");
    f.setPixelSize(12);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The bombs: a round body low on the left, a fuse with a spark to the top right.
void DrawBomb(QPainter& p, QPointF centre, double radius)
{
    // The fuse is drawn before the body so the body covers its inner end. For radius 5 it runs
    // from (+3, -3) to (+6, -6.5) off the centre.
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 1.2));
    p.drawLine(centre + QPointF(radius * 0.6, -radius * 0.6),
               centre + QPointF(radius * 1.2, -radius * 1.3));
    // No pen from here on, so the ellipses have no outline. DrawBombMarks relies on this pen
    // staying set when it draws its bars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xb0, 0x20));
    p.drawEllipse(centre + QPointF(radius * 1.3, -radius * 1.4), 1.6, 1.6);
    p.setBrush(QColor(0x15, 0x15, 0x18));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(0x80, 0x80, 0x90));
    p.drawEllipse(centre + QPointF(-radius * 0.4, -radius * 0.4), radius * 0.25, radius * 0.25);
}

// The marks count how deep the bomb clears: one to three white bars on its body.
void DrawBombMarks(QPainter& p, int x, int y, int marks)
{
    DrawBomb(p, QPointF(x + 6.5, y + 8.5), 5.0);
    p.setBrush(QColor(0xff, 0xff, 0xff));
    // The bars are 3 px apart and centred on x + 6.5. With three marks, left = x + 3.5 and the
    // bars fall at x + 3.5, 6.5 and 9.5; with one mark there is a single bar at x + 6.5. Each bar
    // is 1.2 px wide, hence the -0.6.
    const double left = x + 6.5 - (marks - 1) * 1.5;
    for (int i = 0; i < marks; ++i)
        p.drawRect(QRectF(left + i * 3.0 - 0.6, y + 6.5, 1.2, 4.5));
}

void DrawColumnBomb(QPainter& p, int x, int y)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x4a, 0x1c));
    // A vertical shaft with arrowheads at both ends, then a dark round body with a yellow centre
    // over its middle.
    p.drawRect(QRectF(x + 6, y + 1, 3, 13));
    QPolygonF up{QPointF(x + 7.5, y + 0.5), QPointF(x + 4, y + 4), QPointF(x + 11, y + 4)};
    QPolygonF down{QPointF(x + 7.5, y + 14.5), QPointF(x + 4, y + 11), QPointF(x + 11, y + 11)};
    p.drawPolygon(up);
    p.drawPolygon(down);
    p.setBrush(QColor(0x15, 0x15, 0x18));
    p.drawEllipse(QPointF(x + 7.5, y + 7.5), 3.6, 3.6);
    p.setBrush(QColor(0xff, 0xd0, 0x40));
    p.drawEllipse(QPointF(x + 7.5, y + 7.5), 1.1, 1.1);
}

void DrawHourglass(QPainter& p, int x, int y)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x3e, 0x1a));
    // Brown caps at the top and bottom, a pale glass pinched at y + 7.5, and sand in the upper and
    // lower halves.
    p.drawRect(QRectF(x + 3, y + 1.5, 9, 1.5));
    p.drawRect(QRectF(x + 3, y + 12, 9, 1.5));
    p.setBrush(QColor(0xc8, 0xe6, 0xff));
    QPolygonF glass{QPointF(x + 4, y + 3), QPointF(x + 11, y + 3), QPointF(x + 8, y + 7.5),
                    QPointF(x + 11, y + 12), QPointF(x + 4, y + 12), QPointF(x + 7, y + 7.5)};
    p.drawPolygon(glass);
    p.setBrush(QColor(0xe8, 0xa8, 0x20));
    QPolygonF top{QPointF(x + 5.5, y + 4.5), QPointF(x + 9.5, y + 4.5), QPointF(x + 7.5, y + 7.2)};
    QPolygonF bottom{QPointF(x + 7.5, y + 9), QPointF(x + 10.5, y + 12), QPointF(x + 4.5, y + 12)};
    p.drawPolygon(top);
    p.drawPolygon(bottom);
}

// A chomping mouth that eats along the row in the direction it faces.
void DrawRowEater(QPainter& p, int x, int y, bool facesLeft)
{
    const QRectF body(x + 2, y + 2, 11, 11);
    const int mouthAngle = 90;
    // drawPie takes sixteenths of a degree and runs counter-clockwise. Facing right, the pie
    // starts at 45 and spans 270, leaving the mouth open from -45 to 45. Facing left, it starts at
    // 225 and leaves 135 to 225 open.
    const int start = facesLeft ? 180 + mouthAngle / 2 : mouthAngle / 2;
    p.setPen(QPen(QColor(0x1c, 0x5a, 0x10), 0.8));
    p.setBrush(QColor(0x6c, 0xd6, 0x3a));
    p.drawPie(body, start * 16, (360 - mouthAngle) * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawEllipse(QPointF(facesLeft ? x + 6.0 : x + 9.0, y + 4.8), 1.1, 1.1);
    p.setBrush(QColor(0xff, 0xff, 0xff));
    // A white dot just outside the open mouth, on the side the eater faces.
    const double dotX = facesLeft ? x + 1.5 : x + 13.5;
    p.drawEllipse(QPointF(dotX, y + 7.5), 0.9, 0.9);
}

void DrawMedal(QPainter& p, int x, int y, const QColor& metal, const QColor& rim)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5c, 0xc8));
    // Two crossing ribbons, blue and red, hang above the disc.
    p.drawPolygon(QPolygonF{QPointF(x + 3, y + 0.5), QPointF(x + 6.5, y + 0.5),
                            QPointF(x + 8.5, y + 6), QPointF(x + 6.5, y + 7)});
    p.setBrush(QColor(0xd8, 0x2a, 0x2a));
    p.drawPolygon(QPolygonF{QPointF(x + 12, y + 0.5), QPointF(x + 8.5, y + 0.5),
                            QPointF(x + 6.5, y + 6), QPointF(x + 8.5, y + 7)});
    p.setPen(QPen(rim, 1.0));
    p.setBrush(metal);
    p.drawEllipse(QPointF(x + 7.5, y + 9.5), 4.3, 4.3);
    p.setPen(QPen(rim, 0.8));
    // The brush is still the metal colour, so the inner ring is also filled with it and shows only
    // as a thinner rim line.
    p.drawEllipse(QPointF(x + 7.5, y + 9.5), 2.4, 2.4);
}

void DrawBinClearer(QPainter& p, int x, int y)
{
    // A container with a lid and a handle, marked with a white cross.
    p.setPen(QPen(QColor(0x0d, 0x4d, 0x4a), 0.8));
    p.setBrush(QColor(0x3c, 0xb8, 0xb0));
    p.drawPolygon(QPolygonF{QPointF(x + 3.5, y + 5), QPointF(x + 11.5, y + 5),
                            QPointF(x + 10.5, y + 13.5), QPointF(x + 4.5, y + 13.5)});
    p.drawRect(QRectF(x + 2.5, y + 3, 10, 2));
    p.drawRect(QRectF(x + 6, y + 1.5, 3, 1.5));
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.0));
    p.drawLine(QPointF(x + 5.5, y + 7), QPointF(x + 9.5, y + 11.5));
    p.drawLine(QPointF(x + 9.5, y + 7), QPointF(x + 5.5, y + 11.5));
}

} // namespace

void DrawHeart(QPainter& p, const QRectF& box, const SkinTheme& theme)
{
    const double w = box.width();
    const double h = box.height();
    QPainterPath heart;
    // Four cubic curves run from the bottom point up the left side, to the dip at 0.24 h, over the
    // right lobe and back down. Some control points lie slightly outside the box (-0.02 w, 1.02 w,
    // -0.02 h), so the outline can reach a little past it.
    heart.moveTo(box.left() + w * 0.5, box.top() + h * 0.97);
    heart.cubicTo(box.left() + w * 0.12, box.top() + h * 0.70, box.left() - w * 0.02,
                  box.top() + h * 0.40, box.left() + w * 0.05, box.top() + h * 0.22);
    heart.cubicTo(box.left() + w * 0.14, box.top() - h * 0.02, box.left() + w * 0.44,
                  box.top() - h * 0.02, box.left() + w * 0.5, box.top() + h * 0.24);
    heart.cubicTo(box.left() + w * 0.56, box.top() - h * 0.02, box.left() + w * 0.86,
                  box.top() - h * 0.02, box.left() + w * 0.95, box.top() + h * 0.22);
    heart.cubicTo(box.left() + w * 1.02, box.top() + h * 0.40, box.left() + w * 0.88,
                  box.top() + h * 0.70, box.left() + w * 0.5, box.top() + h * 0.97);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The pen grows with the width: 18 px (the life icon) gives 1.29, while 11 px (the special
    // tile) stays at the minimum of 1.
    p.setPen(QPen(theme.HeartDark, std::max(1.0, w / 14.0)));
    p.setBrush(theme.Heart);
    p.drawPath(heart);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.HeartLight);
    p.drawEllipse(QPointF(box.left() + w * 0.28, box.top() + h * 0.28), w * 0.09, h * 0.08);
    p.restore();
}

void DrawLetterTile(QPainter& p, int x, int y, char letter, const SkinTheme& theme)
{
    DrawBevel(p, x, y, theme.LetterFace, theme.LetterLight, theme.LetterDark);
    p.save();
    p.setFont(LetterFont());
    p.setPen(theme.LetterInk);
    // The text box starts 1 px lower and is 1 px shorter, so the letter is centred in rows y + 1
    // to y + 14.
    p.drawText(QRect(x, y + 1, kCell, kCell - 1), Qt::AlignCenter, QString(QChar(letter)));
    p.restore();
}

void DrawSpecialTile(QPainter& p, int x, int y, int kind, const SkinTheme& theme)
{
    DrawBevel(p, x, y, theme.SpecialFace, theme.SpecialLight, theme.SpecialDark);
    p.save();
    // The clip keeps symbols inside the cell. For example, the bomb spark is centred at (x + 13, y
    // + 1.5) with radius 1.6, so its top edge at y - 0.1 is cut off.
    p.setClipRect(x, y, kCell, kCell);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind) {
    case 0: DrawHeart(p, QRectF(x + 2, y + 2.5, 11, 10.5), theme); break;
    // Kinds 1 to 3 give a bomb with that many bars. Kinds 8, 9 and 10 give the same medal in three
    // metal colourings. Kind 11, and any value outside 0 to 10, gives the bin clearer.
    case 1: case 2: case 3: DrawBombMarks(p, x, y, kind); break;
    case 4: DrawColumnBomb(p, x, y); break;
    case 5: DrawHourglass(p, x, y); break;
    case 6: DrawRowEater(p, x, y, true); break;
    case 7: DrawRowEater(p, x, y, false); break;
    case 8: DrawMedal(p, x, y, QColor(0xd8, 0xdc, 0xe4), QColor(0x70, 0x76, 0x84)); break;
    case 9: DrawMedal(p, x, y, QColor(0xff, 0xce, 0x2a), QColor(0x9a, 0x6a, 0x00)); break;
    case 10: DrawMedal(p, x, y, QColor(0xd0, 0x84, 0x4a), QColor(0x6e, 0x3a, 0x14)); break;
    default: DrawBinClearer(p, x, y); break;
    }
    p.restore();
}

QImage LetterTiles(const SkinTheme& theme)
{
    // The image is not filled first: the 26 bevelled tiles cover all 390 x 15 pixels.
    QImage img(layout::kLetterCount * kCell, kCell, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int k = 0; k < layout::kLetterCount; ++k)
        DrawLetterTile(p, k * kCell, 0, static_cast<char>('A' + k), theme);
    p.end();
    return AvoidKey(img);
}

QImage SpecialTiles(const SkinTheme& theme)
{
    // Likewise, the 12 special tiles cover all 180 x 15 pixels.
    QImage img(layout::kSpecialCount * kCell, kCell, QImage::Format_RGB32);
    QPainter p(&img);
    for (int k = 0; k < layout::kSpecialCount; ++k)
        DrawSpecialTile(p, k * kCell, 0, k, theme);
    p.end();
    return AvoidKey(img);
}

} // namespace art
