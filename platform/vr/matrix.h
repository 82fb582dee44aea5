#pragma once
// The LED dot-matrix strip: a row of cells of 5x7 dots that scrolls a Windows-1250 message from
// right to left, with colour escapes in the text.
#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vr {

class TVrMatrix : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 14;
    static constexpr int CellHeight = 20;
    static constexpr int CellSpacing = 2;

    explicit TVrMatrix(QWidget* parent = nullptr);

    void SetText(const std::string& cp1250Text);
    const std::string& Text() const;
    // Off in a new strip, so that an empty strip stands still until the game starts it.
    void SetAutoScroll(bool on);
    bool AutoScroll() const;
    void SetTimeInterval(int ms);
    int TimeInterval() const;
    void SetLeds(int n);
    int Leds() const;
    void SetPaletteLow(QColor color);
    void SetPaletteHigh(QColor color);
    QColor PaletteLow() const;
    QColor PaletteHigh() const;

    // Raised when the whole message has passed and it starts again from the right; entered
    // through vcl::Dispatch.
    std::function<void()> OnScrollDone;

    // One scroll step; the strip's timer calls it every TimeInterval ms while AutoScroll is on.
    void Step();

    // What the strip shows now, one entry per cell from the left: the character code (after the
    // escapes, upper-cased; a space where the cell is empty) and the colour it is lit in.
    struct Cell {
        uint8_t ch;
        QColor color;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> VisibleCells() const;

    // The text shown, without escapes, as a player reads it.
    QString ShownText() const;

    QSize sizeHint() const override;

    // Tests: the steps shown straight on the window's backing store, without a paint event,
    // and the pixels they painted there.
    int StepsOnStore() const { return stepsOnStore_; }
    long long AreaPaintedOnStore() const { return areaOnStore_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A character of the message after the escapes: its code, upper-cased, and its colour
    // (0 the normal lit colour, 1..16 the colour an escape chose).
    struct Char {
        uint8_t code;
        int colour;
    };

    void Parse();
    void ResizeToCells();
    void UpdateTimer();
    long long CycleLength() const;
    void FillVisibleCells(std::vector<Cell>& cells) const;
    void ShowChangedCells();
    void ShowAllCells();
    bool ScrollOnStore();
    void RenderCells(const QRect& part);
    void RenderCell(uchar* bits, qsizetype stride, int x, const Cell& cell);
    void FillDot(uchar* bits, qsizetype stride, int x, int y, QRgb colour);

    std::string text_;
    std::vector<Char> chars_;
    bool autoScroll_ = false;
    int interval_ = 250;
    int leds_ = 24;
    QColor low_;
    QColor high_;
    long long position_ = 24;   // see Step()
    bool scrolled_ = false;     // until the first step the message starts in the leftmost cell
    QTimer timer_;
    // The dots are set pixel by pixel in an image of the strip's size, which one call puts on
    // the screen: hundreds of small rectangles through a painter cost many times more.
    QImage image_;
    // The cells the strip shows once its pending paints are done: a step that changes none
    // repaints nothing, and one that moves them all a cell to the left moves the pixels.
    std::vector<Cell> shown_;
    std::vector<Cell> next_;
    int stepsOnStore_ = 0;
    long long areaOnStore_ = 0;
};

} // namespace vr
