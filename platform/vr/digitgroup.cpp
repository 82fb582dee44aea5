#include "platform/vr/digitgroup.h"

#include "platform/vr/accessibility.h"

#include <QPainter>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace vr {
namespace {

// One cell of the display: what its seven segments show and whether its point is lit.
struct DigitCell {
    QChar ch;
    bool point;
};

// Splits the text of DisplayText into cells: a '.' lights the point of the cell before it.
std::vector<DigitCell> CellsOf(const QString& text)
{
    std::vector<DigitCell> cells;
    for (QChar c : text) {
        if (c == QLatin1Char('.') && !cells.empty())
            cells.back().point = true;
        else
            cells.push_back({c, false});
    }
    return cells;
}

// Segments a b c d e f g (top, top right, bottom right, bottom, bottom left, top left, middle).
uint8_t SegmentsOf(QChar c)
{
    static constexpr std::array<uint8_t, 10> Digits = {
        0b1111110, 0b0110000, 0b1101101, 0b1111001, 0b0110011,
        0b1011011, 0b1011111, 0b1110000, 0b1111111, 0b1111011,
    };
    if (c.isDigit())
        return Digits[static_cast<size_t>(c.digitValue())];
    if (c == QLatin1Char('-'))
        return 0b0000001;
    return 0;
}

double Thickness(double w) { return std::max(2.0, w / 7.0); }

// The outline of segment s (0 = a .. 6 = g) in a cell of w x h pixels at the origin: pointed
// bars that meet at the corners with a pixel's gap, the point's room left free on the right.
QPolygonF SegmentShape(int s, double w, double h)
{
    const double t = Thickness(w);
    const double gap = 1.0;
    const double left = t / 2.0 + 1.0, right = w - 1.5 * t - 2.0;
    const double top = t / 2.0 + 1.0, bottom = h - t / 2.0 - 1.0, mid = h / 2.0;
    auto horizontal = [&](double y) {
        const double l = left + gap, r = right - gap;
        return QPolygonF({QPointF(l, y), QPointF(l + t / 2, y - t / 2), QPointF(r - t / 2, y - t / 2),
                          QPointF(r, y), QPointF(r - t / 2, y + t / 2), QPointF(l + t / 2, y + t / 2)});
    };
    auto vertical = [&](double x, double y0, double y1) {
        y0 += gap;
        y1 -= gap;
        return QPolygonF({QPointF(x, y0), QPointF(x + t / 2, y0 + t / 2), QPointF(x + t / 2, y1 - t / 2),
                          QPointF(x, y1), QPointF(x - t / 2, y1 - t / 2), QPointF(x - t / 2, y0 + t / 2)});
    };
    switch (s) {
    case 0: return horizontal(top);
    case 1: return vertical(right, top, mid);
    case 2: return vertical(right, mid, bottom);
    case 3: return horizontal(bottom);
    case 4: return vertical(left, mid, bottom);
    case 5: return vertical(left, top, mid);
    default: return horizontal(mid);
    }
}

} // namespace

TVrDigitGroup::TVrDigitGroup(QWidget* parent)
    : QWidget(parent), low_(0, 128, 0), high_(0, 255, 0), outline_(Qt::black)
{
    InstallAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVrDigitGroup::SetDigits(int digits)
{
    digits_ = std::clamp(digits, 1, 32);
    Changed();
}

int TVrDigitGroup::Digits() const { return digits_; }

void TVrDigitGroup::SetDecimals(int decimals)
{
    decimals_ = std::clamp(decimals, 0, 31);
    Changed();
}

int TVrDigitGroup::Decimals() const { return decimals_; }

void TVrDigitGroup::SetLeadingZero(bool on)
{
    leadingZero_ = on;
    Changed();
}

void TVrDigitGroup::SetValue(double value)
{
    value_ = std::isfinite(value) ? value : 0.0;
    Changed();
}

double TVrDigitGroup::Value() const { return value_; }

void TVrDigitGroup::SetPaletteLow(QColor color)
{
    low_ = color;
    update();
}

void TVrDigitGroup::SetPaletteHigh(QColor color)
{
    high_ = color;
    update();
}

QColor TVrDigitGroup::PaletteLow() const { return low_; }
QColor TVrDigitGroup::PaletteHigh() const { return high_; }

void TVrDigitGroup::SetOutlineColor(QColor color)
{
    outline_ = color;
    update();
}

QColor TVrDigitGroup::OutlineColor() const { return outline_; }

void TVrDigitGroup::Redraw() { repaint(); }

void TVrDigitGroup::Changed()
{
    update();
    NotifyNameChanged(this);
}

// The value rounded to Decimals places, right-aligned in Digits cells, the point lit in the
// cell before the decimals. A number with more digits than cells keeps its lowest ones, as a
// counter does.
QString TVrDigitGroup::DisplayText() const
{
    const int decimals = std::min(decimals_, digits_ - 1);
    QString text = QString::number(std::fabs(value_), 'f', decimals).remove(QLatin1Char('.'));
    const bool negative = value_ < 0 && text.count(QLatin1Char('0')) != text.size();
    const int room = negative ? digits_ - 1 : digits_;
    if (text.size() > room)
        text = text.right(room);
    if (leadingZero_)
        text = text.rightJustified(room, QLatin1Char('0'));
    if (negative)
        text.prepend(QLatin1Char('-'));
    text = text.rightJustified(digits_, QLatin1Char(' '));
    if (decimals > 0)
        text.insert(digits_ - decimals, QLatin1Char('.'));
    return text;
}

void TVrDigitGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(outline_, 1));
    const std::vector<DigitCell> cells = CellsOf(DisplayText());
    const double w = double(width()) / double(digits_);
    const double h = height();
    for (size_t i = 0; i < cells.size(); ++i) {
        painter.save();
        painter.translate(w * double(i), 0);
        const uint8_t lit = SegmentsOf(cells[i].ch);
        for (int s = 0; s < 7; ++s) {
            painter.setBrush((lit >> (6 - s)) & 1 ? high_ : low_);
            painter.drawPolygon(SegmentShape(s, w, h));
        }
        const double t = Thickness(w);
        painter.setBrush(cells[i].point ? high_ : low_);
        painter.drawRect(QRectF(w - t - 1.0, h - t - 1.0, t, t));
        painter.restore();
    }
}

} // namespace vr
