#pragma once
// The play surface: a 400 x 300 back surface of the game's own, a text canvas on it, and the
// flip that shows it in the window. On a scaling screen it is shown scaled by a whole factor.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace dx {

// The text canvas of the back surface: font, colour, style and a clear brush; TextOut draws
// the text with its top left corner at (x, y). While the canvas is held no picture is drawn.
class SurfaceCanvas {
public:
    void SetFont(const QString& family, int pointSize, bool bold);
    void SetColor(QColor color);
    void SetBrushClear(bool clear);          // clear: the picture shows between the letters
    void TextOut(int x, int y, const std::string& cp1250Text);
    void Release();
    bool Held() const { return held_; }

private:
    friend class TDXDraw;
    explicit SurfaceCanvas(QImage* surface) : surface_(surface) {}

    struct FontKey {
        QString family;
        int pixelSize;
        bool bold;
        QFont font;
    };
    // One character rendered once in one font and colour, premultiplied ARGB; drawn by
    // blending, so the tick's numbers cost no text layout and no allocation.
    struct Glyph {
        QImage strip;
        int left = 0;       // of the strip, relative to the pen position
        int advance = 0;
        // The strip's inked pixels, row by row, so that blending skips the clear ones.
        struct Span {
            int row, begin, end;
        };
        std::vector<Span> spans;
    };
    static void FindSpans(Glyph& glyph);
    const Glyph& GlyphOf(uint8_t byte);
    Glyph RenderGlyph(uint8_t byte) const;
    void Blend(const Glyph& glyph, int x, int y);
    void FillCell(int x, int y, int width);
    const QFont& Font() const { return fonts_[static_cast<size_t>(fontId_)].font; }   // after SetFont

    QImage* surface_;
    int fontId_ = -1;
    QColor color_ = Qt::black;
    bool clear_ = true;
    bool held_ = false;
    std::vector<FontKey> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

class TDXDraw : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    explicit TDXDraw(QWidget* parent = nullptr);
    ~TDXDraw() override;

    QImage& Surface();                       // the back surface, Format_RGB32, 400 x 300
    // Whether the surface can be drawn on now (initialised and not lost).
    bool CanDraw() const;
    void Fill(uint32_t colorRef);            // $00BBGGRR
    SurfaceCanvas& Canvas();                 // take the canvas; Release() gives it back
    void Flip();                             // present the back surface in the window

    // Tests: make CanDraw() report false.
    void SetLostForTests(bool lost);
    // Tests: the surface pixels that the last flip found changed, and the number of flips
    // that asked for a repaint.
    const QRegion& LastFlipRegion() const;
    int RepaintingFlips() const { return repaintingFlips_; }
    const QImage& Presented() const { return front_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Placement {
        QPointF offset;   // of the surface's top left corner in the widget
        qreal scale;      // widget units per surface pixel
    };
    Placement PlacementNow() const;
    void CopyChangedBands();
    void Repaint();

    QImage back_;
    QImage front_;
    SurfaceCanvas canvas_;
    bool lost_ = false;
    // The changed rows of the last flip, in bands of consecutive rows, each as wide as its
    // changed pixels; kept between flips so a flip allocates nothing.
    std::vector<QRect> bands_;
    mutable QRegion lastFlip_;
    mutable bool lastFlipStale_ = false;
    int repaintingFlips_ = 0;
};

} // namespace dx
