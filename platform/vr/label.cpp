#include "platform/vr/label.h"

#include "platform/vr/accessibility.h"

#include <QPainter>

namespace vr {

TVrLabel::TVrLabel(QWidget* parent)
    : QWidget(parent), fontColor_(Qt::black), highlight_(Qt::white), shadow_(Qt::gray),
      background_(Qt::black)
{
    InstallAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVrLabel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
    NotifyNameChanged(this);
}

QString TVrLabel::Caption() const { return caption_; }

void TVrLabel::SetFont(const QFont& font)
{
    setFont(font);
    update();
}

void TVrLabel::SetFontColor(QColor color)
{
    fontColor_ = color;
    update();
}

void TVrLabel::SetColorHighlight(QColor color)
{
    highlight_ = color;
    update();
}

void TVrLabel::SetColorShadow(QColor color)
{
    shadow_ = color;
    update();
}

void TVrLabel::SetBackground(QColor color)
{
    background_ = color;
    update();
}

// The highlight lies one pixel up and left of the text, the shadow one pixel down and right;
// the text itself is drawn last, on top of both.
void TVrLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setPen(highlight_);
    painter.drawText(rect().translated(-1, -1), flags, caption_);
    painter.setPen(shadow_);
    painter.drawText(rect().translated(1, 1), flags, caption_);
    painter.setPen(fontColor_);
    painter.drawText(rect(), flags, caption_);
}

} // namespace vr
