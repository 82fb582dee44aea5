/*
 * Replaces the application style with a proxy whose toolbar-extension icons are lazy. Instead of
 * loading the icon when a menu bar asks for it, the proxy returns an icon backed by
 * StyleIconEngine. That engine asks the base style for the real icon at the first paint, size or
 * pixmap query, and then caches it.
 */
#include "platform/vcl/menubaricons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace vcl {

namespace {

// The style's own icon, asked for at the first use of the icon.
class StyleIconEngine : public QIconEngine {
public:
    StyleIconEngine(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // A clone starts with no cached icon and loads its own on first use.
    QIconEngine* clone() const override { return new StyleIconEngine(style_, which_); }
    QString key() const override { return QStringLiteral("StyleIconEngine"); }

private:
    const QIcon& Icon()
    {
        // The style is held through a QPointer, so once the style is gone the icon stays null and
        // paints nothing.
        if (icon_.isNull() && style_)
            icon_ = style_->standardIcon(which_);
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
};

class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new StyleIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void DeferStyleIconsUntilDrawn()
{
    // QApplication takes ownership of the style object it is given.
    QApplication::setStyle(new DeferredIconStyle);
}

} // namespace vcl
