#pragma once
// The 3-D label: a caption drawn with a highlight above-left and a shadow below-right.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace vr {

class TVrLabel : public QWidget {
    Q_OBJECT
public:
    explicit TVrLabel(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetFont(const QFont& font);
    void SetFontColor(QColor color);
    void SetColorHighlight(QColor color);
    void SetColorShadow(QColor color);
    void SetBackground(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor fontColor_;
    QColor highlight_;
    QColor shadow_;
    QColor background_;
};

} // namespace vr
