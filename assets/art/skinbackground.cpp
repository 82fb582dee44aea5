#include "assets/art/skinpictures.h"

#include "assets/art/keyedimage.h"
#include "assets/art/skinlayout.h"
#include "assets/art/tiles.h"

#include <QPainter>

namespace art {

namespace {

using namespace layout;

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

int Mod15(int x) { return ((x % kCell) + kCell) % kCell; }

// The wall repeats every 15 pixels across, so the mask, which moves in steps of 15 pixels,
// meets the background's wall without a seam.
QRgb WallPixel(const SkinTheme& t, int screenX, int y)
{
    const QColor base = Mix(t.WallTop, t.WallBottom, y / double(kSurfaceHeight - 1));
    if (t.Night) {
        const int lx = Mod15(screenX);
        const int ly = y % kCell;
        if (lx == kCell - 1 || ly == kCell - 1)
            return t.Mortar.rgb();
        if (lx == 0 || ly == 0)
            return base.lighter(135).rgb();
        return base.rgb();
    }
    constexpr int kBrickHeight = 10;
    const int row = y / kBrickHeight;
    const int lx = Mod15(screenX + (row % 2 ? 7 : 0));
    const int ly = y % kBrickHeight;
    if (lx == kCell - 1 || ly == kBrickHeight - 1)
        return t.Mortar.rgb();
    if (ly == 0)
        return base.lighter(112).rgb();
    return (row % 3 == 1 ? base.darker(104) : base).rgb();
}

// Fills the image with wall; screenXOfColumn0 is the screen X of the image's first column
// modulo 15.
void FillWall(QImage& img, const SkinTheme& t, int screenXOfColumn0)
{
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = WallPixel(t, screenXOfColumn0 + x, y);
    }
}

// A two-pixel frame around `inner`: dark outside, light inside.
void FrameAround(QPainter& p, const QRect& inner, const SkinTheme& t)
{
    p.fillRect(inner.adjusted(-2, -2, 2, 2), t.FrameDark);
    p.fillRect(inner.adjusted(-1, -1, 1, 1), t.FrameLight);
}

void DrawCell(QPainter& p, int x, int y, const SkinTheme& t)
{
    p.fillRect(x, y, kCell, kCell, t.FieldBase);
    p.fillRect(x + 1, y + 1, kCell - 2, kCell - 2, t.FieldHighlight);
    p.fillRect(x, y, kCell, 1, t.FieldLine);
    p.fillRect(x, y, 1, kCell, t.FieldLine);
}

// The bin's nine slots from slot 0 at the bottom up, with the chute above them that leads
// down from the opening.
void DrawBin(QPainter& p, int binX, const SkinTheme& t)
{
    const QRect well(binX, kOpeningY, kCell, kSlot0Y + kCell - kOpeningY);
    FrameAround(p, well, t);
    p.fillRect(well, t.Well);
    for (int s = 0; s < kBinSlots; ++s)
        DrawCell(p, binX, kSlot0Y - kCell * s, t);
}

// The passage between the field and a bin at the opening: it cuts through both frames.
void DrawPassage(QPainter& p, int fromX, int toX, const SkinTheme& t)
{
    const QRect passage(fromX, kOpeningY, toX - fromX + 1, kOpeningHeight);
    p.fillRect(passage.adjusted(0, -2, 0, 2), t.FrameDark);
    p.fillRect(passage.adjusted(0, -1, 0, 1), t.FrameLight);
    p.fillRect(passage, t.Well);
    for (int y = kOpeningY + 3; y < kOpeningY + kOpeningHeight; y += 6)
        p.fillRect(fromX + 1, y, passage.width() - 2, 1, t.FieldLine);
}

void DrawField(QPainter& p, const SkinTheme& t)
{
    FrameAround(p, QRect(kFieldX, 0, kFieldColumns * kCell, kFieldRows * kCell), t);
    for (int c = 0; c < kFieldColumns; ++c)
        for (int r = 0; r < kFieldRows; ++r)
            DrawCell(p, kFieldX + kCell * c, kCell * r, t);
}

void DrawWordRow(QPainter& p, const SkinTheme& t)
{
    const QRect row(kFieldX, kWordY, kFieldColumns * kCell, kCell);
    FrameAround(p, row, t);
    for (int c = 0; c < kFieldColumns; ++c) {
        p.fillRect(kFieldX + kCell * c, kWordY, kCell, kCell, t.Well);
        p.fillRect(kFieldX + kCell * c + 2, kWordY + kCell - 2, kCell - 4, 1, t.FieldLine);
    }
}

QFont CaptionFont()
{
    QFont f("Arial");
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

void DrawCaption(QPainter& p, int x, int y, const QString& text, const SkinTheme& t)
{
    p.setFont(CaptionFont());
    p.setPen(t.Caption);
    p.drawText(QRect(x, y, 120, 13), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DrawNumberBox(QPainter& p, const QRect& box, const SkinTheme& t)
{
    p.fillRect(box, t.PanelBorder);
    p.fillRect(box.adjusted(1, 1, -1, -1), t.NumberBox);
}

// The light panel right of the bin: captions, and light boxes behind the numbers the game
// writes in navy.
void DrawPanel(QPainter& p, const SkinTheme& t)
{
    const QRect panel(kPanelX - 2, 102, kSurfaceWidth - kPanelX, 186);
    p.fillRect(panel, t.PanelBorder);
    p.fillRect(panel.adjusted(2, 2, -2, -2), t.Panel);
    const int boxRight = kSurfaceWidth - 4;
    DrawCaption(p, kNumberX + 2, 107, QStringLiteral("Skóre"), t);
    DrawNumberBox(p, QRect(kPanelX, kScoreY - 3, boxRight - kPanelX, 24), t);
    DrawCaption(p, kNumberX + 2, 147, QStringLiteral("Kostky"), t);
    DrawNumberBox(p, QRect(kPanelX, kBlocksY - 3, boxRight - kPanelX, 24), t);
    DrawCaption(p, kNumberX + 2, 186, QStringLiteral("Životy"), t);
    DrawCaption(p, kNumberX + 2, kLevelY + 4, QStringLiteral("Level"), t);
    DrawNumberBox(p, QRect(kLevelX - 3, kLevelY - 2, boxRight - kLevelX + 3, 23), t);
    DrawCaption(p, kNumberX + 2, 245, QStringLiteral("Nejlepší"), t);
    DrawNumberBox(p, QRect(kPanelX, kBestY - 3, boxRight - kPanelX, 24), t);
}

void DrawStars(QPainter& p)
{
    // A fixed sky: positions and sizes chosen by hand, so every build draws the same.
    static constexpr int kStars[][3] = {
        {256, 8, 1}, {268, 30, 2}, {283, 12, 1}, {262, 52, 1}, {394, 10, 1}, {381, 34, 2},
        {258, 78, 2}, {392, 70, 1}, {300, 92, 1}, {372, 90, 1}, {253, 120, 1}, {264, 168, 1},
        {256, 210, 2}, {266, 250, 1}, {254, 284, 1}, {344, 4, 1}, {318, 6, 2}};
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    for (const auto& s : kStars) {
        p.setBrush(QColor(0xff, 0xf6, 0xd0, s[2] == 2 ? 255 : 190));
        p.drawEllipse(QPointF(s[0] + 0.5, s[1] + 0.5), s[2] * 0.8, s[2] * 0.8);
    }
    p.setBrush(QColor(0xf4, 0xee, 0xc8));
    p.drawEllipse(QPointF(372, 20), 11, 11);
    p.setBrush(QColor(0x10, 0x12, 0x35));
    p.drawEllipse(QPointF(378, 16), 10, 10);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawSun(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x70, 120));
    p.drawEllipse(QPointF(380, 16), 15, 15);
    p.setBrush(QColor(0xff, 0xd4, 0x40));
    p.drawEllipse(QPointF(380, 16), 10, 10);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The game's name above the panel: "Talvo's" written, "SYPANO" in tiles.
void DrawLogo(QPainter& p, const SkinTheme& t)
{
    QFont script("Liberation Serif");
    script.setPixelSize(20);
    script.setItalic(true);
    script.setBold(true);
    p.setFont(script);
    p.setPen(t.Night ? QColor(0xff, 0xf3, 0xb0) : QColor(0x5a, 0x2e, 0x0c));
    p.drawText(QRect(kPanelX - 2, 38, kSurfaceWidth - kPanelX, 24), Qt::AlignCenter,
               QStringLiteral("Talvo's"));
    const QString name = QStringLiteral("SYPANO");
    const int x0 = kPanelX + (kSurfaceWidth - kPanelX - 2 - name.size() * (kCell + 1)) / 2;
    for (int i = 0; i < name.size(); ++i)
        DrawLetterTile(p, x0 + i * (kCell + 1), 68 + (i % 2 ? 2 : 0),
                       name.at(i).toLatin1(), t);
}

} // namespace

QImage Background(const SkinTheme& t)
{
    QImage img(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    FillWall(img, t, 0);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    DrawField(p, t);
    DrawBin(p, kRightBinX, t);
    DrawPassage(p, kFieldRight + 1, kRightBinX - 1, t);
    DrawWordRow(p, t);
    if (t.Night)
        DrawStars(p);
    else
        DrawSun(p);
    DrawPanel(p, t);
    DrawLogo(p, t);
    p.end();
    return AvoidKey(img);
}

QImage Mask(const SkinTheme& t)
{
    QImage img(kMaskWidth, kSurfaceHeight, QImage::Format_RGB32);
    FillWall(img, t, -kMaskLeftOfA);
    QPainter p(&img);
    // The frames of the field and of the word row turn their corners just left of the word's
    // first column, at the mask's right edge: dark outside, light inside, as in the background.
    const int dark = kMaskWidth - 2;
    const int light = kMaskWidth - 1;
    p.fillRect(dark, 0, 1, kFieldBottom + 3, t.FrameDark);
    p.fillRect(light, 0, 1, kFieldBottom + 2, t.FrameLight);
    p.fillRect(dark, kFieldBottom + 2, 2, 1, t.FrameDark);
    p.fillRect(dark, kWordY - 2, 2, 1, t.FrameDark);
    p.fillRect(dark, kWordY - 2, 1, kCell + 4, t.FrameDark);
    p.fillRect(light, kWordY - 1, 1, kCell + 2, t.FrameLight);
    p.fillRect(dark, kWordY + kCell + 1, 2, 1, t.FrameDark);
    DrawBin(p, kMaskLeftBinX, t);
    DrawPassage(p, kMaskLeftBinX + kCell, kMaskWidth - 1, t);
    p.end();
    return AvoidKey(img);
}

} // namespace art
