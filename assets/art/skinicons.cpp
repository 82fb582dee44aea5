/*
 * Paints two small pictures of a skin, the life icon and the closed-opening mark, on canvases from
 * TransparentCanvas sized by the layout constants. Each painter is ended before its canvas goes
 * through FlattenOnKey and is returned. The life icon uses the same DrawHeart that special block 0
 * uses.
 */
#include "assets/art/skinpictures.h"

#include "assets/art/keyedimage.h"
#include "assets/art/skinlayout.h"
#include "assets/art/tiles.h"

#include <QPainter>
#include <QPainterPath>

namespace art {

QImage LifeIcon(const SkinTheme& theme)
{
    QImage canvas = TransparentCanvas(layout::kLifeIconWidth, layout::kLifeIconHeight);
    QPainter p(&canvas);
    // The box is inset 1 px at the sides, 1.5 px at the top and 1 px at the bottom, giving 18 x
    // 16.5 inside the 20 x 19 canvas.
    DrawHeart(p, QRectF(1, 1.5, layout::kLifeIconWidth - 2, layout::kLifeIconHeight - 2.5), theme);
    p.end();
    return FlattenOnKey(canvas);
}

// A barrier across the opening: a rounded bar with diagonal stripes.
QImage ClosedMark(const SkinTheme& theme)
{
    QImage canvas = TransparentCanvas(layout::kMarkWidth, layout::kMarkHeight);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath bar;
    const QRectF body(0.5, 0.5, layout::kMarkWidth - 1, layout::kMarkHeight - 1);
    bar.addRoundedRect(body, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.MarkMain);
    p.drawPath(bar);
    // The clip keeps the stripes inside the rounded bar.
    p.setClipPath(bar);
    p.setBrush(theme.MarkStripe);
    // Starting at y = -12 lets stripes that begin above the bar still cross its top corner. Each
    // stripe drops 12 px across the 12 px width, is 3 px thick and repeats every 8 px.
    for (int y = -layout::kMarkWidth; y < layout::kMarkHeight; y += 8)
        p.drawPolygon(QPolygonF{QPointF(0, y), QPointF(layout::kMarkWidth, y + layout::kMarkWidth),
                                QPointF(layout::kMarkWidth, y + layout::kMarkWidth + 3),
                                QPointF(0, y + 3)});
    // The clip is turned off so the outline drawn last covers the stripe ends along the whole
    // border.
    p.setClipping(false);
    p.setPen(QPen(theme.MarkMain.darker(170), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bar);
    p.end();
    return FlattenOnKey(canvas);
}

} // namespace art
