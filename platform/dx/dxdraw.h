#pragma once
// The play surface: a 400 x 300 back surface of the game's own, a text canvas on it, and the
// flip that shows it in the window. On a scaling screen it is shown scaled by a whole factor.
//
// What a frame draws is kept as a list of steps and put on the back surface at the flip: only
// where the steps differ from the frame shown before is anything drawn, compared and shown.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dx/drawlist.h"

namespace dx {

class PictureList;
class TDXDraw;

// The text canvas of the back surface: font, colour, style and a clear brush; TextOut draws
// the text with its top left corner at (x, y).
class SurfaceCanvas : private TextChange {
public:
    void SetFont(const QString& family, int pointSize, bool bold);
    void SetColor(QColor color);
    void SetBrushClear(bool clear);          // clear: the picture shows between the letters
    void TextOut(int x, int y, const std::string& cp1250Text);
    void Release();
    bool Held() const { return held_; }

private:
    friend class TDXDraw;
    explicit SurfaceCanvas(TDXDraw* owner) : owner_(owner) {}

    struct FontKey {
        QString family;
        int pixelSize;
        bool bold;
        QFont font;
        int height;   // of a line, which an opaque brush fills
    };
    // One character rendered once in one font and colour, premultiplied ARGB; drawn by
    // blending, so the tick's numbers cost no text layout and no allocation.
    struct Glyph {
        QImage strip;
        QSize size;         // of the strip, kept at hand for the tick
        int left = 0;       // of the strip, relative to the pen position
        int advance = 0;
        // The strip's inked pixels, row by row, so that blending skips the clear ones.
        struct Span {
            int row, begin, end;
        };
        std::vector<Span> spans;
    };
    static void FindSpans(Glyph& glyph);
    const Glyph& GlyphOf(int fontId, QRgb rgb, uint8_t byte);
    Glyph RenderGlyph(int fontId, QRgb rgb, uint8_t byte) const;
    // Puts a recorded text step on the surface, leaving every pixel outside `clip` as it is.
    void Render(const DrawStep& step, std::string_view text, const QRect& clip);
    // The glyphs from the first byte that differs to the end, less an end that stands where it
    // stood; with their brush cells, which the glyphs' strips hold.
    QRect ChangedPart(const DrawStep& step, std::string_view now, std::string_view shown) override;
    // Where the glyphs of text[from, to) set from `penX` on may draw, joined to `part`; returns
    // the pen after them.
    int JoinGlyphs(const DrawStep& step, std::string_view text, size_t from, size_t to, int penX, QRect& part);
    void Blend(const Glyph& glyph, int x, int y, const QRect& clip);
    void FillCell(int x, int y, int width, int height, const QRect& clip);

    TDXDraw* owner_;   // whose back surface it draws on
    int fontId_ = -1;
    QColor color_ = Qt::black;
    bool clear_ = true;
    bool held_ = false;
    std::vector<FontKey> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;   // never erased from: its glyphs stay put
    // The glyphs of the font and colour used last, by byte, found in glyphs_ as they are needed.
    struct GlyphRow {
        int fontId = -1;
        QRgb rgb = 0;
        const Glyph* glyphs[256] = {};
    };
    GlyphRow row_;
};

class TDXDraw : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    static constexpr QRect kWhole{0, 0, kWidth, kHeight};

    explicit TDXDraw(QWidget* parent = nullptr);
    ~TDXDraw() override;

    // The back surface, Format_RGB32, 400 x 300, with everything drawn so far on it. Whoever
    // asks for it may write to it: the next flip then compares the whole of it with the screen.
    QImage& Surface();
    // Whether the surface can be drawn on now (initialised and not lost).
    bool CanDraw() const;
    void Fill(uint32_t colorRef);            // $00BBGGRR
    // Pattern p of a picture-list item with its top left pixel at (x, y), as PictureList::Draw
    // puts it on a surface; DrawWithin leaves every pixel outside `within` as it is. Both raise
    // EListError for a missing item. The list must outlive the next flip.
    void Draw(const PictureList& list, int index, int x, int y, int pattern);
    void DrawWithin(const PictureList& list, int index, int x, int y, int pattern, const QRect& within);
    SurfaceCanvas& Canvas();                 // take the canvas; Release() gives it back
    void Flip();                             // present the frame in the window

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
    friend class SurfaceCanvas;
    Placement PlacementNow() const;
    void RenderAllSteps();   // every step of the frame so far, in full
    void RenderStep(const DrawStep& step, const QRect& clip);
    void CopyChangedBands(const QRect& area);
    void Repaint();
    bool PresentOnStore(const Placement& place);

    QImage back_;
    QImage front_;
    SurfaceCanvas canvas_;
    DrawList steps_;
    DisjointRects changes_;
    bool lost_ = false;
    // The changed rows of the last flip, in bands of consecutive rows, each as wide as its
    // changed pixels; kept between flips so a flip allocates nothing.
    std::vector<QRect> bands_;
    mutable QRegion lastFlip_;
    mutable bool lastFlipStale_ = false;
    int repaintingFlips_ = 0;
    QRegion storeRegion_;   // the last flip's bands in the window's backing store
    std::vector<QRect> storeRects_;   // the same, as they are put together
};

} // namespace dx
