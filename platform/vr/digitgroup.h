#pragma once
// The seven-segment number display: a row of digit cells, each with a decimal point.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vr {

class TVrDigitGroup : public QWidget {
    Q_OBJECT
public:
    explicit TVrDigitGroup(QWidget* parent = nullptr);

    void SetDigits(int digits);
    int Digits() const;
    void SetDecimals(int decimals);
    int Decimals() const;
    void SetLeadingZero(bool on);
    void SetValue(double value);
    double Value() const;
    void SetPaletteLow(QColor color);    // unlit segments
    void SetPaletteHigh(QColor color);   // lit segments
    QColor PaletteLow() const;
    QColor PaletteHigh() const;
    void SetOutlineColor(QColor color);
    QColor OutlineColor() const;

    // Repaints at once, also inside a blocking pause where no paint event would be handled.
    void Redraw();

    // The number as the cells show it, right-aligned: Digits characters plus the point,
    // e.g. " 150.0" for 5 digits with 1 decimal; blank cells are spaces.
    QString DisplayText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    int digits_ = 4;
    int decimals_ = 0;
    bool leadingZero_ = false;
    double value_ = 0.0;
    QColor low_;
    QColor high_;
    QColor outline_;
};

} // namespace vr
