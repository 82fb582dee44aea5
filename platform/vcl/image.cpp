/*
 * Holds one QImage that paintEvent draws unscaled from the top-left corner. TextOut and TextRect
 * both go through DrawText, which refuses unless isBitmap_ is set, paints onto the image returned
 * by PictureForDrawing, and then schedules a repaint. SetPicture sets the bitmap flag again, so an
 * owner that clears it must do so after each new picture.
 */
#include "platform/vcl/image.h"

#include "platform/rtl/errors.h"

#include <QPainter>

namespace vcl {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    isBitmap_ = true;
    update();
}

const QImage& TImage::Picture() const { return picture_; }

// QPainter cannot draw on a palette or one-bit picture: those are widened to 32 bits first.
// An empty picture becomes a bitmap of the control's size, as drawing on an empty control does.
QImage& TImage::PictureForDrawing()
{
    if (picture_.isNull()) {
        // expandedTo keeps a zero-sized control from giving a null image, so a 0 x 0 control gets
        // a 1 x 1 white bitmap.
        picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    } else if (picture_.format() == QImage::Format_Indexed8 || picture_.format() == QImage::Format_Mono ||
               picture_.format() == QImage::Format_MonoLSB) {
        picture_ = picture_.convertToFormat(QImage::Format_RGB32);
    }
    return picture_;
}

void TImage::SetIsBitmap(bool isBitmap) { isBitmap_ = isBitmap; }

bool TImage::HasBitmap() const { return isBitmap_; }

void TImage::TextOut(int x, int y, const QString& text, const QFont& font, QColor color)
{
    DrawText(nullptr, x, y, text, font, color);
}

void TImage::TextRect(const QRect& clip, int x, int y, const QString& text, const QFont& font, QColor color)
{
    DrawText(&clip, x, y, text, font, color);
}

void TImage::DrawText(const QRect* clip, int x, int y, const QString& text, const QFont& font, QColor color)
{
    if (!isBitmap_)
        throw rtl::Exception("Can only modify an image if it contains a bitmap");
    QPainter painter(&PictureForDrawing());
    if (clip)
        painter.setClipRect(*clip);
    painter.setFont(font);
    painter.setPen(color);
    painter.setBackgroundMode(Qt::TransparentMode);
    // A box 32768 pixels wide and high from (x, y) lets the single line run to the right and below
    // unwrapped, so only the clip rectangle, when one is given, bounds it.
    const QRect box(x, y, 1 << 15, 1 << 15);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.end();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    // An empty picture draws nothing and leaves the widget's background showing.
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

} // namespace vcl
