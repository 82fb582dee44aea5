#include "platform/dx/dxdraw.h"

#include "platform/rtl/qcp1250.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace dx {

// ---- The text canvas ----

namespace {

// Text sizes are given in points of a 96 dpi screen, where the numbers were placed by pixel.
int PixelSizeOfPoints(int pointSize)
{
    return static_cast<int>(std::lround(pointSize * 96.0 / 72.0));
}

uint64_t GlyphKey(int fontId, QRgb rgb, uint8_t byte)
{
    return (static_cast<uint64_t>(fontId) << 32) | (static_cast<uint64_t>(rgb & 0xFFFFFFu) << 8) |
           byte;
}

// An opaque brush is the canvas's default white.
const QRgb kOpaqueBrush = qRgb(255, 255, 255);

} // namespace

void SurfaceCanvas::SetFont(const QString& family, int pointSize, bool bold)
{
    const int pixelSize = PixelSizeOfPoints(pointSize);
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const FontKey& key = fonts_[i];
        if (key.pixelSize == pixelSize && key.bold == bold && key.family == family) {
            fontId_ = static_cast<int>(i);
            return;
        }
    }
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    fonts_.push_back({family, pixelSize, bold, font});
    fontId_ = static_cast<int>(fonts_.size() - 1);
}

void SurfaceCanvas::SetColor(QColor color)
{
    color_ = color;
}

void SurfaceCanvas::SetBrushClear(bool clear)
{
    clear_ = clear;
}

void SurfaceCanvas::Release()
{
    held_ = false;
}

void SurfaceCanvas::TextOut(int x, int y, const std::string& cp1250Text)
{
    if (fontId_ < 0)
        SetFont(QStringLiteral("MS Sans Serif"), 8, false);
    int penX = x;
    for (const char c : cp1250Text) {
        const Glyph& glyph = GlyphOf(static_cast<uint8_t>(c));
        if (!clear_)
            FillCell(penX, y, glyph.advance);
        Blend(glyph, penX + glyph.left, y);
        penX += glyph.advance;
    }
}

const SurfaceCanvas::Glyph& SurfaceCanvas::GlyphOf(uint8_t byte)
{
    const uint64_t key = GlyphKey(fontId_, color_.rgb(), byte);
    auto found = glyphs_.find(key);
    if (found == glyphs_.end())
        found = glyphs_.emplace(key, RenderGlyph(byte)).first;
    return found->second;
}

SurfaceCanvas::Glyph SurfaceCanvas::RenderGlyph(uint8_t byte) const
{
    const QString character = rtl::ToQString(std::string(1, static_cast<char>(byte)));
    const QFontMetrics metrics(Font());
    Glyph glyph;
    glyph.advance = metrics.horizontalAdvance(character);
    const QRect ink = metrics.boundingRect(character);
    glyph.left = std::min(0, ink.left());
    const int right = std::max(glyph.advance, ink.right() + 1);
    glyph.strip = QImage(std::max(1, right - glyph.left), std::max(1, metrics.height()),
                         QImage::Format_ARGB32_Premultiplied);
    glyph.strip.fill(Qt::transparent);
    QPainter painter(&glyph.strip);
    painter.setFont(Font());
    painter.setPen(color_);
    painter.drawText(-glyph.left, metrics.ascent(), character);
    painter.end();
    FindSpans(glyph);
    return glyph;
}

void SurfaceCanvas::FindSpans(Glyph& glyph)
{
    const QImage& strip = glyph.strip;
    for (int row = 0; row < strip.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(strip.constScanLine(row));
        for (int col = 0; col < strip.width();) {
            while (col < strip.width() && qAlpha(line[col]) == 0)
                ++col;
            const int begin = col;
            while (col < strip.width() && qAlpha(line[col]) != 0)
                ++col;
            if (col > begin)
                glyph.spans.push_back({row, begin, col});
        }
    }
}

void SurfaceCanvas::Blend(const Glyph& glyph, int x, int y)
{
    const QImage& strip = glyph.strip;
    const int x0 = std::max(0, -x);
    const int x1 = std::min(strip.width(), surface_->width() - x);
    const int y0 = std::max(0, -y);
    const int y1 = std::min(strip.height(), surface_->height() - y);
    const uchar* stripBits = strip.constBits();
    const qsizetype stripStride = strip.bytesPerLine();
    uchar* surfaceBits = surface_->bits();
    const qsizetype surfaceStride = surface_->bytesPerLine();
    for (const Glyph::Span& span : glyph.spans) {
        const int row = span.row;
        if (row < y0 || row >= y1)
            continue;
        const auto* src = reinterpret_cast<const QRgb*>(stripBits + row * stripStride);
        auto* dst = reinterpret_cast<QRgb*>(surfaceBits + (y + row) * surfaceStride) + x;
        const int end = std::min(span.end, x1);
        for (int col = std::max(span.begin, x0); col < end; ++col) {
            const QRgb s = src[col];
            const int alpha = qAlpha(s);
            if (alpha == 255) {
                dst[col] = s | 0xFF000000u;
                continue;
            }
            const QRgb d = dst[col];
            const int keep = 255 - alpha;
            dst[col] = qRgb(qRed(s) + qRed(d) * keep / 255, qGreen(s) + qGreen(d) * keep / 255,
                            qBlue(s) + qBlue(d) * keep / 255);
        }
    }
}

void SurfaceCanvas::FillCell(int x, int y, int width)
{
    const QRect cell = QRect(x, y, width, QFontMetrics(Font()).height()) & surface_->rect();
    for (int row = cell.top(); row <= cell.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(surface_->scanLine(row));
        std::fill(line + cell.left(), line + cell.right() + 1, kOpaqueBrush);
    }
}

// ---- The surface ----

namespace {

class PlaySurfaceAccessible : public QAccessibleWidget {
public:
    explicit PlaySurfaceAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic, QStringLiteral("Hrací plocha"))
    {
    }
};

QAccessibleInterface* PlaySurfaceAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("dx::TDXDraw") && object && object->isWidgetType())
        return new PlaySurfaceAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(PlaySurfaceAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

TDXDraw::TDXDraw(QWidget* parent)
    : QWidget(parent),
      back_(kWidth, kHeight, QImage::Format_RGB32),
      front_(kWidth, kHeight, QImage::Format_RGB32),
      canvas_(&back_)
{
    InstallAccessibleFactory();
    back_.fill(Qt::black);
    front_.fill(Qt::black);
    bands_.reserve(kHeight / 2 + 1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::BlankCursor);
    setAccessibleName(QStringLiteral("Hrací plocha"));
    resize(kWidth, kHeight);
}

TDXDraw::~TDXDraw() = default;

QSize TDXDraw::sizeHint() const
{
    return {kWidth, kHeight};
}

QImage& TDXDraw::Surface()
{
    return back_;
}

bool TDXDraw::CanDraw() const
{
    return !lost_ && !back_.isNull();
}

void TDXDraw::Fill(uint32_t colorRef)
{
    back_.fill(qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF));
}

SurfaceCanvas& TDXDraw::Canvas()
{
    canvas_.held_ = true;
    return canvas_;
}

void TDXDraw::SetLostForTests(bool lost)
{
    lost_ = lost;
}

void TDXDraw::Flip()
{
    if (!CanDraw())
        return;
    CopyChangedBands();
    lastFlipStale_ = true;
    if (!bands_.empty())
        Repaint();
}

const QRegion& TDXDraw::LastFlipRegion() const
{
    if (lastFlipStale_) {
        lastFlip_ = QRegion();
        for (const QRect& band : bands_)
            lastFlip_ += band;
        lastFlipStale_ = false;
    }
    return lastFlip_;
}

// One pass over the rows: each row that differs from the frame on screen is copied to it from
// its first to its last changed pixel, and joins the band of the rows changed just above it.
void TDXDraw::CopyChangedBands()
{
    bands_.clear();
    const int width = back_.width();
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(QRgb);
    bool inBand = false;
    for (int y = 0; y < back_.height(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(back_.constScanLine(y));
        auto* shown = reinterpret_cast<QRgb*>(front_.scanLine(y));
        if (std::memcmp(now, shown, rowBytes) == 0) {
            inBand = false;
            continue;
        }
        int first = 0;
        while (now[first] == shown[first])
            ++first;
        int last = width - 1;
        while (now[last] == shown[last])
            --last;
        std::memcpy(shown + first, now + first, static_cast<size_t>(last - first + 1) * sizeof(QRgb));
        if (!inBand) {
            bands_.emplace_back(first, y, last - first + 1, 1);
            inBand = true;
            continue;
        }
        QRect& band = bands_.back();
        band.setBottom(y);
        band.setLeft(std::min(band.left(), first));
        band.setRight(std::max(band.right(), last));
    }
}

void TDXDraw::Repaint()
{
    const Placement place = PlacementNow();
    for (const QRect& band : bands_) {
        const QRectF onWidget(place.offset + QPointF(band.topLeft()) * place.scale,
                              QSizeF(band.size()) * place.scale);
        update(onWidget.toAlignedRect());
    }
    ++repaintingFlips_;
}

// On a screen that scales windows the surface is enlarged by the largest whole factor of
// device pixels that fits, without smoothing, so tiles stay crisp; it stands centred.
TDXDraw::Placement TDXDraw::PlacementNow() const
{
    const qreal ratio = devicePixelRatioF();
    const int deviceWidth = static_cast<int>(width() * ratio);
    const int deviceHeight = static_cast<int>(height() * ratio);
    const int factor = std::max(1, std::min(deviceWidth / kWidth, deviceHeight / kHeight));
    const qreal scale = factor / ratio;
    const QPointF offset(std::floor((deviceWidth - kWidth * factor) / 2.0) / ratio,
                         std::floor((deviceHeight - kHeight * factor) / 2.0) / ratio);
    return {QPointF(std::max(0.0, offset.x()), std::max(0.0, offset.y())), scale};
}

void TDXDraw::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const Placement place = PlacementNow();
    const QRectF target(place.offset, QSizeF(kWidth, kHeight) * place.scale);
    if (!target.toAlignedRect().contains(event->rect())) {
        const QRegion outside = event->region() - target.toAlignedRect();
        for (const QRect& rect : outside)
            painter.fillRect(rect, Qt::black);
    }
    painter.drawImage(target, front_);
}

} // namespace dx
