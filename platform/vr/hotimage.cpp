/*
 * Draws a caption over a solid background. While the pointer is over the button, it switches to
 * the enter colour and an optional frame. Enter, leave and hide events drive the hot state through
 * SetHot, which repaints and informs assistive technology. A left press followed by a left release
 * inside the button calls Click, which hands OnClick to vcl::Dispatch.
 */
#include "platform/vr/hotimage.h"

#include "platform/vcl/application.h"
#include "platform/vr/accessibility.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace vr {

TVrHotImage::TVrHotImage(QWidget* parent)
    : QWidget(parent), fontColor_(Qt::white), color_(Qt::black), colorEnter_(Qt::black),
      hotRectColor_(Qt::white)
{
    InstallAccessibility();
    // NoFocus keeps Tab and the keyboard away, so only the mouse and the accessible press action
    // can click it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TVrHotImage::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
    NotifyNameChanged(this);
}

QString TVrHotImage::Caption() const { return caption_; }

void TVrHotImage::SetFont(const QFont& font)
{
    setFont(font);
    update();
}

void TVrHotImage::SetFontColor(QColor color)
{
    fontColor_ = color;
    update();
}

void TVrHotImage::SetColor(QColor color)
{
    color_ = color;
    update();
}

void TVrHotImage::SetColorEnter(QColor color)
{
    colorEnter_ = color;
    update();
}

void TVrHotImage::SetTransparent(bool on)
{
    transparent_ = on;
    update();
}

void TVrHotImage::SetHotRect(QColor color, int width)
{
    hotRectColor_ = color;
    // A negative width becomes 0, which draws no frame.
    hotRectWidth_ = width < 0 ? 0 : width;
    update();
}

void TVrHotImage::SetHint(const QString& hint) { setToolTip(hint); }

// paintEvent always centres the text, so this only repaints.
void TVrHotImage::SetTextAlignCenter() { update(); }

bool TVrHotImage::Hot() const { return hot_; }

void TVrHotImage::Click()
{
    if (OnClick)
        vcl::Dispatch(OnClick);
}

void TVrHotImage::SetHot(bool hot)
{
    // Returns early when nothing changes, so repeated enter or leave events cause no extra repaint
    // or accessibility event.
    if (hot_ == hot)
        return;
    hot_ = hot;
    update();
    QAccessible::State changed;
    // Only the hotTracked bit is marked as changed. Clients read the new value from the
    // interface's state().
    changed.hotTracked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TVrHotImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), hot_ ? colorEnter_ : color_);
    // Draws four bars of hotRectWidth_ inside the edges, over the background. For example, width 2
    // on a 100x30 button covers rows 0-1 and 28-29, and columns 0-1 and 98-99.
    if (hot_ && hotRectWidth_ > 0) {
        const int w = hotRectWidth_;
        painter.fillRect(0, 0, width(), w, hotRectColor_);
        painter.fillRect(0, height() - w, width(), w, hotRectColor_);
        painter.fillRect(0, 0, w, height(), hotRectColor_);
        painter.fillRect(width() - w, 0, w, height(), hotRectColor_);
    }
    painter.setPen(fontColor_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

void TVrHotImage::enterEvent(QEnterEvent*) { SetHot(true); }

void TVrHotImage::leaveEvent(QEvent*) { SetHot(false); }

// A button hidden under the pointer gets no leave event; shown again it must not look hot.
void TVrHotImage::hideEvent(QHideEvent*)
{
    // Clearing pressed_ means a release after the button is shown again cannot click without a new
    // press.
    pressed_ = false;
    SetHot(false);
}

void TVrHotImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

// A click is a press and a release of the left button, the release inside the button.
void TVrHotImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no matching left press on this button is ignored.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // Releasing outside the button cancels the click; pressed_ has already been cleared either
    // way.
    if (rect().contains(event->position().toPoint()))
        Click();
}

} // namespace vr
