/*
 * Turns Qt images into opaque RGB pictures that use fuchsia as the colour key, and wraps them as
 * bitmap items of a collection. Drawn art goes through TransparentCanvas and then FlattenOnKey,
 * while art that is opaque from the start goes through AvoidKey. ToPixels and BitmapItem then drop
 * the alpha and encode the result as a BMP inside the item.
 */
#include "assets/art/keyedimage.h"

namespace art {

namespace {

QRgb OffKey(QRgb pixel)
{
    // Only the RGB part is compared. A key pixel becomes (FE, 00, FE), one step off in red and
    // blue, so it is still drawn.
    return (pixel & 0xFFFFFF) == (kColourKey & 0xFFFFFF) ? qRgb(0xFE, 0x00, 0xFE) : pixel;
}

} // namespace

QImage TransparentCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage FlattenOnKey(const QImage& drawn)
{
    // Converting from premultiplied to straight alpha keeps the true colour of partly covered
    // pixels rather than a colour darkened by coverage.
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            line[x] = qAlpha(in[x]) >= 128 ? OffKey(qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x])))
                                           : kColourKey;
    }
    return out;
}

QImage AvoidKey(const QImage& opaque)
{
    QImage out = opaque.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = OffKey(line[x]);
    }
    return out;
}

collwriter::Pixels ToPixels(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    collwriter::Pixels p;
    p.Width = rgb.width();
    p.Height = rgb.height();
    p.Rgb.reserve(static_cast<size_t>(p.Width) * p.Height);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            p.Rgb.push_back(line[x] & 0xFFFFFF);
    }
    return p;
}

collwriter::PictureItemDescription BitmapItem(const std::string& name, const QImage& picture,
                                       PatternSize pattern, bool transparent)
{
    collwriter::PictureItemDescription item;
    item.Name = name;
    item.PatternWidth = pattern.Width;
    item.PatternHeight = pattern.Height;
    item.Transparent = transparent;
    // Red and blue are equal in this key, so it reads the same in BGR and RGB order.
    item.TransparentColor = kColourKeyBgr;
    item.PictureData = collwriter::TBitmapData(collwriter::BmpFile(ToPixels(picture)));
    return item;
}

} // namespace art
