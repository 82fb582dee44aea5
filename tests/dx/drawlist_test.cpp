// The play surface keeps a frame's drawing as steps and draws at the flip only where they
// differ from the frame shown before. Whatever the frames, what it shows must be what drawing
// every step at once would show.
#include <gtest/gtest.h>

#include "platform/dx/drawlist.h"
#include "platform/dx/dxdraw.h"
#include "platform/dx/picturelist.h"

#include <QFontMetrics>
#include <random>

namespace {

constexpr int kBackground = 0;
constexpr int kTiles = 1;
constexpr int kMask = 2;

QImage Gradient(int w, int h, int shift)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x + shift) % 256, (y * 3) % 256, (x * y + shift) % 200 + 30));
    return image;
}

// 26 tiles of 15 x 15 with black (the colour key) round their letters.
QImage Tiles(int shift)
{
    QImage image(390, 15, QImage::Format_RGB32);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 390; ++x) {
            const bool key = x % 15 == 0 || y == 0 || (x + y) % 5 == 0;
            image.setPixel(x, y, key ? qRgb(0, 0, 0) : qRgb((x * 7 + shift) % 256, 200, (y * 17) % 256));
        }
    return image;
}

void MakeList(dx::PictureList& list)
{
    auto& items = list.AllItems();
    items.resize(3);
    items[kBackground].Picture = Gradient(400, 300, 0);
    items[kBackground].Transparent = false;
    items[kTiles].Picture = Tiles(0);
    items[kTiles].PatternWidth = 15;
    items[kTiles].PatternHeight = 15;
    items[kMask].Picture = Gradient(120, 300, 90);
    items[kMask].Transparent = false;
    list.Prepare();
}

struct Tile {
    int x, y, pattern;
};

struct Text {
    int x, y;
    int value;
    bool clear;
};

// What one frame draws, changed a little from frame to frame as a game's frames are.
struct Scene {
    enum class Under { Background, BackgroundBesideMask, Fill, Nothing } under = Under::Background;
    int maskX = 140;
    std::vector<Tile> tiles;
    std::vector<Text> texts;
};

void DrawScene(dx::TDXDraw& draw, const dx::PictureList& list, const Scene& scene)
{
    switch (scene.under) {
    case Scene::Under::Background:
        draw.Draw(list, kBackground, 0, 0, 0);
        break;
    case Scene::Under::BackgroundBesideMask:
        draw.DrawWithin(list, kBackground, 0, 0, 0, QRect(0, 0, scene.maskX, 300));
        draw.DrawWithin(list, kBackground, 0, 0, 0, QRect(scene.maskX + 120, 0, 400, 300));
        draw.Draw(list, kMask, scene.maskX, 0, 0);
        break;
    case Scene::Under::Fill:
        draw.Fill(0x00204080);
        break;
    case Scene::Under::Nothing:
        break;
    }
    for (const Tile& t : scene.tiles)
        draw.Draw(list, kTiles, t.x, t.y, t.pattern);
    dx::SurfaceCanvas& canvas = draw.Canvas();
    canvas.SetFont(QStringLiteral("Arial"), 12, true);
    canvas.SetColor(QColor(0, 0, 128));
    for (const Text& t : scene.texts) {
        canvas.SetBrushClear(t.clear);
        canvas.TextOut(t.x, t.y, std::to_string(t.value));
    }
    canvas.Release();
}

void Change(Scene& scene, std::mt19937& random, dx::PictureList& list)
{
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    switch (pick(12)) {
    case 0:
        scene.under = static_cast<Scene::Under>(pick(4));
        break;
    case 1:
        scene.maskX = pick(300) - 20;
        break;
    case 2:   // a block lands, or one more appears
        scene.tiles.push_back({pick(440) - 20, pick(330) - 15, pick(26)});
        break;
    case 3:
        if (!scene.tiles.empty())
            scene.tiles.erase(scene.tiles.begin() + pick(static_cast<int>(scene.tiles.size())));
        break;
    case 4:
        scene.texts.push_back({pick(420) - 10, pick(310) - 5, pick(2000000) - 1000000, pick(2) == 0});
        break;
    case 5:
        if (!scene.texts.empty())
            scene.texts.pop_back();
        break;
    case 6:   // a new skin
        list.AllItems()[kTiles].Picture = Tiles(pick(200));
        list.Prepare();
        break;
    case 7:   // changed by hand and not prepared again: drawn the slow way
        list.AllItems()[kMask].Picture = Gradient(120, 300, pick(100));
        break;
    case 8:
    case 9:
        break;   // the same frame again
    default:   // the falling block one row on, a number counting
        if (!scene.tiles.empty())
            scene.tiles.back().y += 15;
        if (!scene.texts.empty())
            scene.texts.front().value += 7;
        break;
    }
}

TEST(DrawSteps, WhatIsShownIsWhatDrawingEveryStepGives)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        dx::PictureList list;
        MakeList(list);
        dx::TDXDraw steps;    // draws only what changed
        dx::TDXDraw whole;    // asked for its surface every frame, so it draws every step
        Scene scene;
        for (int i = 0; i < 8; ++i)
            scene.tiles.push_back({42 + 15 * i, 15 * (i + 3), i});
        scene.texts = {{277, 124, -1234567, true}, {326, 220, 42, false}};
        for (int frame = 0; frame < 150; ++frame) {
            Change(scene, random, list);
            const bool lost = random() % 40 == 0;
            steps.SetLostForTests(lost);
            whole.SetLostForTests(lost);
            DrawScene(steps, list, scene);
            DrawScene(whole, list, scene);
            if (!lost)   // a lost surface loses the frame's drawing
                whole.Surface();
            steps.Flip();
            whole.Flip();
            if (steps.Presented() != whole.Presented()) {
                QRect diff;
                for (int y = 0; y < 300; ++y) for (int x = 0; x < 400; ++x) if (steps.Presented().pixel(x,y) != whole.Presented().pixel(x,y)) diff |= QRect(x,y,1,1);
                fprintf(stderr, "diff %d %d %d %d under %d tiles %zu texts %zu lost %d\n", diff.x(), diff.y(), diff.width(), diff.height(), int(scene.under), scene.tiles.size(), scene.texts.size(), lost);
                for (auto& t : scene.texts) fprintf(stderr, " text %d %d %d %d\n", t.x, t.y, t.value, t.clear);
            }
            ASSERT_EQ(steps.Presented(), whole.Presented()) << "seed " << seed << ", frame " << frame;
        }
    }
}

TEST(DrawSteps, AFrameLikeTheLastIsNeitherDrawnNorShownAgain)
{
    dx::PictureList list;
    MakeList(list);
    dx::TDXDraw draw;
    Scene scene;
    scene.under = Scene::Under::BackgroundBesideMask;
    scene.tiles = {{42, 0, 3}, {57, 30, 4}};
    scene.texts = {{277, 124, 1500, true}};
    for (int i = 0; i < 2; ++i) {
        DrawScene(draw, list, scene);
        draw.Flip();
    }
    const int flips = draw.RepaintingFlips();
    DrawScene(draw, list, scene);
    draw.Flip();
    EXPECT_TRUE(draw.LastFlipRegion().isEmpty());
    EXPECT_EQ(draw.RepaintingFlips(), flips);

    scene.tiles[0].y += 15;   // one row down: its old place and its new one
    DrawScene(draw, list, scene);
    draw.Flip();
    EXPECT_TRUE(QRegion(42, 0, 15, 30).contains(draw.LastFlipRegion().boundingRect()));
    EXPECT_EQ(draw.RepaintingFlips(), flips + 1);
}

// A number that counts is drawn and shown anew from its first changed glyph on, less an end
// that stands where it stood; what is shown stays what drawing every step gives.
TEST(DrawSteps, ANumberThatCountsIsShownAnewOnlyWhereItsGlyphsChanged)
{
    struct Case {
        int x;
        int from, to;
        bool clear;
        const char* kept;    // the glyphs on the left that stay as they are
        const char* reach;   // the changed glyphs end where this text ends
    };
    const std::vector<Case> cases = {
        {277, -1234567, -1234517, true, "-12345", "-123456"},
        {277, 1500, 1507, false, "150", "1507"},
        {277, 999, 1000, true, "", "1000"},
        {277, -5, 5, true, "", "-5"},
        {277, 120, 12, false, "12", "120"},
        {388, -5, 15, true, "", "15"},   // cut off at the edge: the same place, its end moved
    };
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    const QFontMetrics metrics(font);
    dx::PictureList list;
    MakeList(list);
    for (const Case& c : cases) {
        dx::TDXDraw steps;
        dx::TDXDraw whole;
        Scene scene;
        scene.under = Scene::Under::BackgroundBesideMask;
        scene.texts = {{c.x, 124, c.from, c.clear}};
        for (int frame = 0; frame < 2; ++frame) {
            DrawScene(steps, list, scene);
            steps.Flip();
        }
        scene.texts.front().value = c.to;
        DrawScene(steps, list, scene);
        DrawScene(whole, list, scene);
        steps.Flip();
        whole.Surface();
        whole.Flip();
        EXPECT_EQ(steps.Presented(), whole.Presented()) << c.from << " to " << c.to;
        const QRect shown = steps.LastFlipRegion().boundingRect();
        ASSERT_FALSE(shown.isEmpty()) << c.from << " to " << c.to;
        EXPECT_GE(shown.left(), c.x + metrics.horizontalAdvance(QLatin1String(c.kept)) - 2) << c.from << " to " << c.to;
        EXPECT_LE(shown.right(), c.x + metrics.horizontalAdvance(QLatin1String(c.reach)) + 2) << c.from << " to " << c.to;
    }
}

TEST(DrawSteps, ChangedPlacesNeverOverlap)
{
    struct Case {
        const char* what;
        std::vector<QRect> added;
        std::vector<QRect> held;
    };
    const std::vector<Case> cases = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {{0, 0, 10, 10}, {20, 0, 10, 10}}},
        {"touching edges stay two", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"overlapping join", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"inside one held", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
        {"a join that reaches a third", {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 3}}, {{0, 0, 30, 10}}},
        {"empty ones are left out", {{0, 0, 0, 10}, {3, 3, 1, 1}}, {{3, 3, 1, 1}}},
    };
    for (const Case& c : cases) {
        dx::DisjointRects rects;
        for (const QRect& r : c.added)
            rects.Add(r);
        EXPECT_EQ(std::vector<QRect>(rects.begin(), rects.end()), c.held) << c.what;
    }
    dx::DisjointRects many;
    for (int i = 0; i <= dx::DisjointRects::kCapacity; ++i)
        many.Add(QRect(20 * i, 0, 10, 10));
    ASSERT_EQ(many.Count(), 1) << "one too many: all in their bounding rectangle";
    EXPECT_EQ(*many.begin(), QRect(0, 0, 20 * dx::DisjointRects::kCapacity + 10, 10));
}

} // namespace
