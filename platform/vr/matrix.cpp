#include "platform/vr/matrix.h"

#include "platform/rtl/cp1250.h"
#include "platform/rtl/qcp1250.h"
#include "platform/vcl/application.h"
#include "platform/vcl/backingstore.h"
#include "platform/vr/accessibility.h"
#include "platform/vr/font5x7.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace vr {
namespace {

// The colours the escapes %1..%9 and %A..%G choose.
const QColor EscapeColours[16] = {
    QColor(0, 0, 0),       QColor(128, 0, 0),     QColor(0, 128, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128),     QColor(128, 0, 128),   QColor(0, 128, 128), QColor(128, 128, 128),
    QColor(192, 192, 192), QColor(255, 0, 0),     QColor(0, 255, 0),   QColor(255, 255, 0),
    QColor(0, 0, 255),     QColor(255, 0, 255),   QColor(0, 255, 255), QColor(255, 255, 255),
};

constexpr int NormalColour = 0;

// The colour number (1..16) an escape letter selects, or NormalColour. Small a..g choose the
// colour of their capital, so a message typed in lower case still comes out as meant.
int EscapeColour(uint8_t ch)
{
    if (ch >= '1' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'G')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'g')
        return ch - 'a' + 10;
    return NormalColour;
}

constexpr int DotPitch = 3;   // a 2 x 2 px dot and a 1 px gap: 5 x 7 dots fill the 14 x 20 cell
constexpr int DotSize = 2;
constexpr int CellPitch = TVrMatrix::CellWidth + TVrMatrix::CellSpacing;

// Two cells look alike when they light the same dots in the same colour; a cell that lights
// none looks the same in every colour.
bool LookAlike(const TVrMatrix::Cell& a, const TVrMatrix::Cell& b)
{
    const Glyph glyph = Font5x7(a.ch);
    return glyph == Font5x7(b.ch) && (a.color == b.color || glyph == Glyph{});
}

bool LookAlike(const std::vector<TVrMatrix::Cell>& a, const std::vector<TVrMatrix::Cell>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TVrMatrix::Cell& x, const TVrMatrix::Cell& y) { return LookAlike(x, y); });
}

// Whether `after` shows every cell of `before` one cell further left (the new rightmost cell
// may show anything).
bool MovedOneCellLeft(const std::vector<TVrMatrix::Cell>& before, const std::vector<TVrMatrix::Cell>& after)
{
    if (before.size() != after.size() || before.empty())
        return false;
    for (size_t c = 0; c + 1 < after.size(); ++c) {
        if (!LookAlike(after[c], before[c + 1]))
            return false;
    }
    return true;
}

} // namespace

TVrMatrix::TVrMatrix(QWidget* parent)
    : QWidget(parent), low_(128, 128, 0), high_(255, 255, 0)
{
    InstallAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TVrMatrix::Step);
    ResizeToCells();
    FillVisibleCells(shown_);
    UpdateTimer();
}

void TVrMatrix::SetText(const std::string& cp1250Text)
{
    if (text_ == cp1250Text)
        return;
    text_ = cp1250Text;
    Parse();
    ShowChangedCells();
    NotifyNameChanged(this);
}

const std::string& TVrMatrix::Text() const { return text_; }

void TVrMatrix::SetAutoScroll(bool on)
{
    if (autoScroll_ == on)
        return;
    autoScroll_ = on;
    UpdateTimer();
    ShowChangedCells();
}

bool TVrMatrix::AutoScroll() const { return autoScroll_; }

void TVrMatrix::SetTimeInterval(int ms)
{
    interval_ = ms < 1 ? 1 : ms;
    UpdateTimer();
}

int TVrMatrix::TimeInterval() const { return interval_; }

void TVrMatrix::SetLeds(int n)
{
    leds_ = n < 1 ? 1 : n;
    if (!scrolled_)
        position_ = leds_;
    ResizeToCells();
    ShowAllCells();
}

int TVrMatrix::Leds() const { return leds_; }

void TVrMatrix::SetPaletteLow(QColor color)
{
    low_ = color;
    ShowAllCells();
}

void TVrMatrix::SetPaletteHigh(QColor color)
{
    high_ = color;
    ShowAllCells();
}

QColor TVrMatrix::PaletteLow() const { return low_; }
QColor TVrMatrix::PaletteHigh() const { return high_; }

// The escapes are read from the raw bytes; only what is shown is upper-cased.
void TVrMatrix::Parse()
{
    chars_.clear();
    int colour = NormalColour;
    for (size_t i = 0; i < text_.size(); ++i) {
        const auto ch = static_cast<uint8_t>(text_[i]);
        if (ch != '%') {
            chars_.push_back({rtl::AnsiUpperChar(ch), colour});
            continue;
        }
        if (i + 1 == text_.size())
            break;
        const auto next = static_cast<uint8_t>(text_[++i]);
        if (next == '%')
            chars_.push_back({next, colour});
        else
            colour = EscapeColour(next);
    }
}

long long TVrMatrix::CycleLength() const { return static_cast<long long>(chars_.size()) + leds_; }

// position_ counts the steps of the current pass: the message's first character stands in
// cell leds_ - position_ (at 0 just right of the strip, so nothing of it shows yet). The step
// after the one that brought the last character into the leftmost cell ends the pass:
// OnScrollDone, and the next step brings the first character into the rightmost cell. A pass
// of n characters thus takes n + leds_ steps; an empty message runs blank for leds_ steps.
void TVrMatrix::Step()
{
    scrolled_ = true;
    if (position_ + 1 >= CycleLength()) {
        position_ = 0;
        ShowChangedCells();
        if (OnScrollDone)
            vcl::Dispatch(OnScrollDone);
        return;
    }
    ++position_;
    ShowChangedCells();
}

// A step moves the whole text one cell to the left: the pixels already shown are moved along
// (on X11 the server copies them within the window) and only the cell that comes in on the
// right is painted and sent. Anything else is painted anew.
void TVrMatrix::ShowChangedCells()
{
    FillVisibleCells(next_);
    if (LookAlike(next_, shown_))
        return;
    if (MovedOneCellLeft(shown_, next_)) {
        if (!ScrollOnStore())
            scroll(-CellPitch, 0);
    } else {
        update();
    }
    std::swap(shown_, next_);
}

// On an unscaled window whose store holds plain pixels the step goes straight to the window's
// backing store: the store moves the pixels along and only the cells coming in on the right are
// painted into it and shown, with no paint queued for the event loop to pick up. Anything else
// goes through the widget's own scroll.
bool TVrMatrix::ScrollOnStore()
{
    const vcl::PlainStore plain = vcl::PlainStoreOf(*this);
    if (!plain)
        return false;
    QBackingStore* store = plain.store;
    const QRect onTop(mapTo(window(), QPoint(0, 0)), size());
    if (width() <= CellPitch || !QRect(QPoint(), store->size()).contains(onTop))
        return false;
    if (!store->scroll(QRegion(onTop.adjusted(CellPitch, 0, 0, 0)), -CellPitch, 0))
        return false;
    // What no moved pixel covers: the last cell's place and anything right of it.
    const int from = std::max(0, std::min((leds_ - 1) * CellPitch, width() - CellPitch));
    const QRect incoming(from, 0, width() - from, height());
    RenderCells(incoming);
    const QRect target = incoming.translated(onTop.topLeft());
    store->beginPaint(QRegion(target));
    {
        QPainter painter(plain.image);
        painter.drawImage(target.topLeft(), image_, incoming);
    }
    store->endPaint();
    store->flush(QRegion(onTop), plain.shown);
    ++stepsOnStore_;
    areaOnStore_ += static_cast<long long>(incoming.width()) * incoming.height();
    return true;
}

void TVrMatrix::ShowAllCells()
{
    FillVisibleCells(shown_);
    update();
}

std::vector<TVrMatrix::Cell> TVrMatrix::VisibleCells() const
{
    std::vector<Cell> cells;
    FillVisibleCells(cells);
    return cells;
}

void TVrMatrix::FillVisibleCells(std::vector<Cell>& cells) const
{
    // While scrolling is off the strip shows the message from its start.
    const long long position = autoScroll_ ? position_ : leds_;
    cells.clear();
    cells.reserve(static_cast<size_t>(leds_));
    for (int c = 0; c < leds_; ++c) {
        const long long i = c + position - leds_;
        if (i < 0 || i >= static_cast<long long>(chars_.size())) {
            cells.push_back({uint8_t(' '), high_});
            continue;
        }
        const Char& ch = chars_[static_cast<size_t>(i)];
        cells.push_back({ch.code, ch.colour == NormalColour ? high_ : EscapeColours[ch.colour - 1]});
    }
}

QString TVrMatrix::ShownText() const
{
    std::string shown;
    shown.reserve(chars_.size());
    for (const Char& ch : chars_)
        shown.push_back(static_cast<char>(ch.code));
    return rtl::ToQString(shown);
}

QSize TVrMatrix::sizeHint() const
{
    return QSize(leds_ * (CellWidth + CellSpacing) - CellSpacing, CellHeight);
}

void TVrMatrix::ResizeToCells() { resize(sizeHint()); }

void TVrMatrix::UpdateTimer()
{
    if (autoScroll_)
        timer_.start(interval_);
    else
        timer_.stop();
}

// Paints from the present state, whatever part Qt asks for: after a step that is only the cell
// that came in, and only that cell is rendered.
void TVrMatrix::paintEvent(QPaintEvent* event)
{
    const QRect part = event->rect();
    FillVisibleCells(next_);
    RenderCells(part);
    QPainter painter(this);
    painter.drawImage(part.topLeft(), image_, part);
}

// Each cell of next_ that `part` touches, with the gap after it, is blacked out and its dots set.
void TVrMatrix::RenderCells(const QRect& part)
{
    if (image_.size() != size()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(Qt::black);
    }
    const QRect onImage = part & image_.rect();
    if (onImage.isEmpty() || next_.empty())
        return;
    const int first = onImage.left() / CellPitch;
    const int last = std::min(static_cast<int>(next_.size()) - 1, onImage.right() / CellPitch);
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const QRgb black = qRgb(0, 0, 0);
    for (int c = first; c <= last; ++c) {
        const int x = c * CellPitch;
        const int right = std::min(x + CellPitch, image_.width());
        for (int y = 0; y < image_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(line + x, line + right, black);
        }
        RenderCell(bits, stride, x, next_[static_cast<size_t>(c)]);
    }
}

void TVrMatrix::RenderCell(uchar* bits, qsizetype stride, int x, const Cell& cell)
{
    const Glyph glyph = Font5x7(cell.ch);
    const QRgb lit = cell.color.rgb();
    const QRgb unlit = low_.rgb();
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            const bool on = (glyph[static_cast<size_t>(row)] >> (4 - col)) & 1;
            FillDot(bits, stride, x + col * DotPitch, row * DotPitch, on ? lit : unlit);
        }
    }
}

void TVrMatrix::FillDot(uchar* bits, qsizetype stride, int x, int y, QRgb colour)
{
    for (int dy = y; dy < y + DotSize && dy < image_.height(); ++dy) {
        auto* line = reinterpret_cast<QRgb*>(bits + dy * stride);
        for (int dx = x; dx < x + DotSize && dx < image_.width(); ++dx)
            line[dx] = colour;
    }
}

} // namespace vr
