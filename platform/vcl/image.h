#pragma once
// The picture control: shows a picture unstretched from its top-left corner; text can be drawn
// onto the picture when it is a plain bitmap.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

namespace vcl {

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const;
    QImage& PictureForDrawing();   // call update() after drawing

    // Whether the picture is a plain bitmap (the default); the owner of the picture says so.
    void SetIsBitmap(bool isBitmap);
    bool HasBitmap() const;

    // Draws text on the picture in the font and colour, bold, with a clear brush. Raises
    // rtl::Exception "Can only modify an image if it contains a bitmap" when it is not a bitmap.
    void TextOut(int x, int y, const QString& text, const QFont& font, QColor color);
    // The same, with nothing drawn outside `clip`.
    void TextRect(const QRect& clip, int x, int y, const QString& text, const QFont& font, QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawText(const QRect* clip, int x, int y, const QString& text, const QFont& font, QColor color);

    QImage picture_;
    bool isBitmap_ = true;
};

} // namespace vcl
