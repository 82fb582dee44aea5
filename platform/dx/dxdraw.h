#pragma once
// The play surface: a 400 x 300 back surface of the game's own, a text canvas on it, and the
// flip that shows it in the window. On a scaling screen it is shown scaled by a whole factor.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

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
    // (implementation detail below is the implementation's own)
private:
    friend class TDXDraw;
    explicit SurfaceCanvas(QImage* surface) : surface_(surface) {}
    QImage* surface_;
    QFont font_;
    QColor color_;
    bool clear_ = true;
    bool held_ = false;
};

class TDXDraw : public QWidget {
    Q_OBJECT
public:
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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage back_;
    QImage front_;
    SurfaceCanvas canvas_;
    bool lost_ = false;
};

} // namespace dx
