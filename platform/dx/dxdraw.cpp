#include "platform/dx/dxdraw.h"

#include "platform/dx/picturelist.h"
#include "platform/rtl/qcp1250.h"
#include "platform/vcl/backingstore.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBackingStore>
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

// Each colour channel of `pixel` times factor / 255, to the nearest step (a value just past a
// half may go one below), the red and blue channels in one multiplication and green in another.
inline QRgb Scale255(QRgb pixel, uint32_t factor)
{
    uint32_t rb = (pixel & 0xFF00FFu) * factor;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    uint32_t g = (pixel & 0x00FF00u) * factor;
    g = ((g + ((g >> 8) & 0x00FF00u) + 0x008000u) >> 8) & 0x00FF00u;
    return rb | g;
}

// An opaque brush is the canvas's default white.
const QRgb kOpaqueBrush = qRgb(255, 255, 255);

// `into` |= `rect`, inline where neither is turned inside out.
void Unite(QRect& into, const QRect& rect)
{
    if (rect.isNull())
        return;
    if (into.isNull()) {
        into = rect;
        return;
    }
    if (rect.width() < 0 || rect.height() < 0 || into.width() < 0 || into.height() < 0) {
        into |= rect;
        return;
    }
    into = Join(into, rect);
}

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
    fonts_.push_back({family, pixelSize, bold, font, QFontMetrics(font).height()});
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

// The text becomes a step of the frame; its bounds are those of its glyphs and, with an opaque
// brush, of the cells the brush fills.
void SurfaceCanvas::TextOut(int x, int y, const std::string& cp1250Text)
{
    if (fontId_ < 0)
        SetFont(QStringLiteral("MS Sans Serif"), 8, false);
    const QRgb rgb = color_.rgb();
    const int height = fonts_[static_cast<size_t>(fontId_)].height;
    QRect bounds;
    int penX = x;
    for (const char c : cp1250Text) {
        const Glyph& glyph = GlyphOf(fontId_, rgb, static_cast<uint8_t>(c));
        if (!clear_)
            Unite(bounds, QRect(penX, y, glyph.advance, height));
        Unite(bounds, QRect(QPoint(penX + glyph.left, y), glyph.size));
        penX += glyph.advance;
    }
    DrawStep step;
    step.key.kind = DrawStep::Kind::Text;
    step.key.source = this;
    step.key.stamp = static_cast<uint64_t>(fontId_);
    step.key.x = x;
    step.key.y = y;
    step.key.color = rgb;
    step.key.clearBrush = clear_;
    step.bounds = Meet(bounds, TDXDraw::kWhole);
    owner_->steps_.AddText(step, cp1250Text);
}

void SurfaceCanvas::Render(const DrawStep& step, std::string_view text, const QRect& clip)
{
    const DrawStep::Key& key = step.key;
    const int fontId = static_cast<int>(key.stamp);
    const int height = fonts_[static_cast<size_t>(fontId)].height;
    int penX = key.x;
    for (const char c : text) {
        const Glyph& glyph = GlyphOf(fontId, key.color, static_cast<uint8_t>(c));
        if (!key.clearBrush)
            FillCell(penX, key.y, glyph.advance, height, clip);
        Blend(glyph, penX + glyph.left, key.y, clip);
        penX += glyph.advance;
    }
}

QRect SurfaceCanvas::ChangedPart(const DrawStep& step, std::string_view now, std::string_view shown)
{
    const DrawStep::Key& key = step.key;
    const int fontId = static_cast<int>(key.stamp);
    size_t begin = 0;
    int penX = key.x;
    while (begin < now.size() && begin < shown.size() && now[begin] == shown[begin])
        penX += GlyphOf(fontId, key.color, static_cast<uint8_t>(now[begin++])).advance;
    size_t nowEnd = now.size();
    size_t shownEnd = shown.size();
    while (nowEnd > begin && shownEnd > begin && now[nowEnd - 1] == shown[shownEnd - 1])
        --nowEnd, --shownEnd;
    QRect part;
    const int nowPen = JoinGlyphs(step, now, begin, nowEnd, penX, part);
    const int shownPen = JoinGlyphs(step, shown, begin, shownEnd, penX, part);
    if (nowPen != shownPen) {   // the end moved
        JoinGlyphs(step, now, nowEnd, now.size(), nowPen, part);
        JoinGlyphs(step, shown, shownEnd, shown.size(), shownPen, part);
    }
    if (part.isEmpty())
        return {};
    return Meet(QRect(part.left(), step.bounds.top(), part.width(), step.bounds.height()), step.bounds);
}

int SurfaceCanvas::JoinGlyphs(const DrawStep& step, std::string_view text, size_t from, size_t to, int penX,
                              QRect& part)
{
    for (size_t i = from; i < to; ++i) {
        const Glyph& glyph = GlyphOf(static_cast<int>(step.key.stamp), step.key.color, static_cast<uint8_t>(text[i]));
        Unite(part, QRect(QPoint(penX + glyph.left, step.bounds.top()), QSize(glyph.size.width(), 1)));
        penX += glyph.advance;
    }
    return penX;
}

const SurfaceCanvas::Glyph& SurfaceCanvas::GlyphOf(int fontId, QRgb rgb, uint8_t byte)
{
    if (row_.fontId != fontId || row_.rgb != rgb) {
        row_ = GlyphRow();
        row_.fontId = fontId;
        row_.rgb = rgb;
    }
    const Glyph*& cached = row_.glyphs[byte];
    if (!cached) {
        const uint64_t key = GlyphKey(fontId, rgb, byte);
        auto found = glyphs_.find(key);
        if (found == glyphs_.end())
            found = glyphs_.emplace(key, RenderGlyph(fontId, rgb, byte)).first;
        cached = &found->second;
    }
    return *cached;
}

SurfaceCanvas::Glyph SurfaceCanvas::RenderGlyph(int fontId, QRgb rgb, uint8_t byte) const
{
    const QFont& font = fonts_[static_cast<size_t>(fontId)].font;
    const QString character = rtl::ToQString(std::string(1, static_cast<char>(byte)));
    const QFontMetrics metrics(font);
    Glyph glyph;
    glyph.advance = metrics.horizontalAdvance(character);
    const QRect ink = metrics.boundingRect(character);
    glyph.left = std::min(0, ink.left());
    const int right = std::max(glyph.advance, ink.right() + 1);
    glyph.strip = QImage(std::max(1, right - glyph.left), std::max(1, metrics.height()),
                         QImage::Format_ARGB32_Premultiplied);
    glyph.size = glyph.strip.size();
    glyph.strip.fill(Qt::transparent);
    QPainter painter(&glyph.strip);
    painter.setFont(font);
    painter.setPen(QColor(rgb));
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

// `clip` lies within the surface.
void SurfaceCanvas::Blend(const Glyph& glyph, int x, int y, const QRect& clip)
{
    const QImage& strip = glyph.strip;
    const int x0 = std::max(0, clip.left() - x);
    const int x1 = std::min(glyph.size.width(), clip.right() + 1 - x);
    const int y0 = std::max(0, clip.top() - y);
    const int y1 = std::min(glyph.size.height(), clip.bottom() + 1 - y);
    if (x0 >= x1 || y0 >= y1)
        return;
    const uchar* stripBits = strip.constBits();
    const qsizetype stripStride = strip.bytesPerLine();
    uchar* surfaceBits = owner_->back_.bits();
    const qsizetype surfaceStride = owner_->back_.bytesPerLine();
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
            dst[col] = (s + Scale255(dst[col], 255 - alpha)) | 0xFF000000u;
        }
    }
}

void SurfaceCanvas::FillCell(int x, int y, int width, int height, const QRect& clip)
{
    const QRect cell = QRect(x, y, width, height) & clip;
    for (int row = cell.top(); row <= cell.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(owner_->back_.scanLine(row));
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
      canvas_(this)
{
    InstallAccessibleFactory();
    // Both surfaces start black: they share one picture until the first frame is drawn.
    back_.fill(Qt::black);
    front_ = back_;
    bands_.reserve(kHeight / 2 + 1);
    storeRects_.reserve(kHeight / 2 + 1);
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
    RenderAllSteps();
    steps_.DropDrawn();
    return back_;
}

bool TDXDraw::CanDraw() const
{
    return !lost_ && !back_.isNull();
}

void TDXDraw::Fill(uint32_t colorRef)
{
    DrawStep step;
    step.key.kind = DrawStep::Kind::Fill;
    step.key.color = qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
    step.bounds = kWhole;
    step.opaque = true;
    steps_.Add(step);
}

void TDXDraw::Draw(const PictureList& list, int index, int x, int y, int pattern)
{
    DrawWithin(list, index, x, y, pattern, kWhole);
}

void TDXDraw::DrawWithin(const PictureList& list, int index, int x, int y, int pattern, const QRect& within)
{
    const QRect area = Meet(within, kWhole);
    const PictureList::DrawPlace place = list.PlaceOf(index, x, y, pattern, area);
    if (place.Bounds.isEmpty())
        return;
    DrawStep& step = steps_.AddInPlace();
    step.key.kind = DrawStep::Kind::Picture;
    step.key.source = &list;
    step.key.stamp = place.Preparation;
    step.key.index = index;
    step.key.pattern = pattern;
    step.key.x = x;
    step.key.y = y;
    step.bounds = place.Bounds;
    step.opaque = place.Opaque;
}

void TDXDraw::RenderAllSteps()
{
    for (const DrawStep& step : steps_.Steps())
        RenderStep(step, kWhole);
}

// A list emptied since the step was drawn has nothing left to draw.
void TDXDraw::RenderStep(const DrawStep& step, const QRect& clip)
{
    const QRect area = Meet(step.bounds, clip);
    const DrawStep::Key& key = step.key;
    switch (key.kind) {
    case DrawStep::Kind::Fill:
        for (int row = area.top(); row <= area.bottom(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(back_.scanLine(row));
            std::fill(line + area.left(), line + area.right() + 1, key.color);
        }
        return;
    case DrawStep::Kind::Picture: {
        const auto* list = static_cast<const PictureList*>(key.source);
        if (key.index < list->Count())
            list->DrawWithin(back_, key.index, key.x, key.y, key.pattern, area);
        return;
    }
    case DrawStep::Kind::Text:
        canvas_.Render(step, steps_.TextOf(step), area);
        return;
    }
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

// A lost surface loses the frame. Without a shown frame to compare with, every step is drawn
// and the whole surface compared with the screen; otherwise only the places where the steps
// differ are drawn anew, and only they are compared.
void TDXDraw::Flip()
{
    if (!CanDraw()) {
        steps_.Forget();
        return;
    }
    bands_.clear();
    if (!steps_.HasShown()) {
        RenderAllSteps();
        CopyChangedBands(kWhole);
    } else {
        steps_.Changes(changes_, &canvas_);
        for (const QRect& place : changes_) {
            for (const DrawStep& step : steps_.Steps())
                if (Overlap(step.bounds, place))
                    RenderStep(step, place);
            CopyChangedBands(place);
        }
    }
    steps_.Shown();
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

// One pass over the rows of `area`: each row that differs from the frame on screen is copied to
// it from its first to its last changed pixel, and joins the band of the rows changed just
// above it.
void TDXDraw::CopyChangedBands(const QRect& area)
{
    const size_t rowBytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    const uchar* backBits = back_.constBits();
    uchar* frontBits = front_.bits();
    const qsizetype stride = back_.bytesPerLine();
    bool inBand = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(backBits + y * stride);
        auto* shown = reinterpret_cast<QRgb*>(frontBits + y * stride);
        if (std::memcmp(now + area.left(), shown + area.left(), rowBytes) == 0) {
            inBand = false;
            continue;
        }
        int first = area.left();
        while (now[first] == shown[first])
            ++first;
        int last = area.right();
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

// The changed parts are painted and shown at once, as a flip shows its frame: no repaint is
// queued for the event loop to pick up.
void TDXDraw::Repaint()
{
    const Placement place = PlacementNow();
    if (PresentOnStore(place)) {
        ++repaintingFlips_;
        return;
    }
    const auto onWidget = [&place](const QRect& band) {
        return QRectF(place.offset + QPointF(band.topLeft()) * place.scale, QSizeF(band.size()) * place.scale)
            .toAlignedRect();
    };
    if (bands_.size() == 1) {
        repaint(onWidget(bands_.front()));
    } else {
        QRegion region;
        for (const QRect& band : bands_)
            region += onWidget(band);
        repaint(region);
    }
    ++repaintingFlips_;
}

namespace {

// Rectangles that do not overlap as a region. Put in order of their rows, with one that
// continues the one above it at the same width joined to it, they are in the region's own form
// when no two share a row, and are handed over at once; otherwise they are joined one by one.
void SetRegion(QRegion& region, std::vector<QRect>& rects)
{
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    size_t kept = 0;
    bool ownForm = true;
    for (const QRect rect : rects) {
        if (kept > 0) {
            QRect& above = rects[kept - 1];
            if (rect.top() == above.bottom() + 1 && rect.left() == above.left() && rect.right() == above.right()) {
                above.setBottom(rect.bottom());
                continue;
            }
            ownForm = ownForm && rect.top() > above.bottom();
        }
        rects[kept++] = rect;
    }
    rects.resize(kept);
    if (ownForm) {
        region.setRects(rects.data(), static_cast<int>(kept));
        return;
    }
    region = QRegion();
    for (const QRect& rect : rects)
        region += rect;
}

} // namespace

// Unscaled, the changed bands are copied straight into the window's backing store and flushed
// from there: the pixels a paint event would put there, without the paint machinery around it.
// Whatever that cannot take (a scaled surface, a window not shown, a store of another pixel
// format or one not yet resized to the window) goes through a repaint.
bool TDXDraw::PresentOnStore(const Placement& place)
{
    if (place.scale != 1.0)
        return false;
    const vcl::PlainStore plain = vcl::PlainStoreOf(*this);
    if (!plain)
        return false;
    QWidget* top = window();
    QBackingStore* store = plain.store;
    QWindow* shown = plain.shown;
    auto& target = *plain.image;
    // A store with an alpha channel gets the pixels opaque, as a painter would put them there.
    const bool opaqueAlpha = target.format() == QImage::Format_ARGB32_Premultiplied;
    if ((target.format() != QImage::Format_RGB32 && !opaqueAlpha) || target.devicePixelRatio() != 1.0)
        return false;
    const QPoint origin = mapTo(top, place.offset.toPoint());
    const QRect onStore(QPoint(), target.size());
    storeRects_.clear();
    for (const QRect& band : bands_) {
        const QRect rect = Meet(band.translated(origin), onStore);
        if (!rect.isEmpty())
            storeRects_.push_back(rect);
    }
    if (storeRects_.empty())
        return true;
    SetRegion(storeRegion_, storeRects_);
    store->beginPaint(storeRegion_);
    const qsizetype stride = front_.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    const uchar* frontBits = front_.constBits();
    uchar* targetBits = target.bits();
    for (const QRect& rect : storeRegion_) {
        const QRect source = rect.translated(-origin);
        for (int row = 0; row < rect.height(); ++row) {
            const auto* from = reinterpret_cast<const QRgb*>(frontBits + (source.top() + row) * stride) + source.left();
            auto* to = reinterpret_cast<QRgb*>(targetBits + (rect.top() + row) * targetStride) + rect.left();
            if (opaqueAlpha)
                std::transform(from, from + rect.width(), to, [](QRgb pixel) { return pixel | 0xFF000000u; });
            else
                std::memcpy(to, from, static_cast<size_t>(rect.width()) * sizeof(QRgb));
        }
    }
    store->endPaint();
    store->flush(storeRegion_, shown);
    return true;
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
    if (place.scale == 1.0 && devicePixelRatioF() == 1.0) {
        // Unscaled, each part of the repainted region is one plain copy.
        const QPoint offset = place.offset.toPoint();
        for (const QRect& rect : event->region()) {
            const QRect source = Meet(rect.translated(-offset), kWhole);
            if (!source.isEmpty())
                painter.drawImage(source.topLeft() + offset, front_, source);
        }
        return;
    }
    painter.drawImage(target, front_);
}

} // namespace dx
