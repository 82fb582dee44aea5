#pragma once
// The hover button: a caption on a plain background that lights up while the pointer is over it
// and is clicked with the mouse only; it never takes the keyboard focus.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

namespace vr {

class TVrHotImage : public QWidget {
    Q_OBJECT
public:
    explicit TVrHotImage(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetFont(const QFont& font);
    void SetFontColor(QColor color);
    void SetColor(QColor color);        // background while the pointer is not over it
    void SetColorEnter(QColor color);   // background while it is (unless transparent)
    void SetTransparent(bool on);
    void SetHotRect(QColor color, int width);   // frame drawn while the pointer is over it
    void SetHint(const QString& hint);          // tooltip
    void SetTextAlignCenter();

    // Entered through vcl::Dispatch.
    std::function<void()> OnClick;

    bool Hot() const;
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetHot(bool hot);

    QString caption_;
    QColor fontColor_;
    QColor color_;
    QColor colorEnter_;
    bool transparent_ = false;
    QColor hotRectColor_;
    int hotRectWidth_ = 0;
    bool hot_ = false;
    bool pressed_ = false;
};

} // namespace vr
