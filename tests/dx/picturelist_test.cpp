// Cutting pictures into patterns, and drawing them with and without the colour key, clipped.
#include "tests/support/collectionfixture.h"

#include "platform/dx/picturelist.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// An RGB32 picture of w x h with uninitialised pixels, enough for the pattern-geometry cases;
// drawing tests replace Picture. Transparent and TransparentColor keep their defaults.
dx::PictureItem ItemOfSize(int w, int h, int pw, int ph, int sw = 0, int sh = 0)
{
    dx::PictureItem item;
    item.Picture = QImage(w, h, QImage::Format_RGB32);
    item.PatternWidth = pw;
    item.PatternHeight = ph;
    item.SkipWidth = sw;
    item.SkipHeight = sh;
    return item;
}

// A picture with a black frame and coloured insides: black is the default colour key.
QImage Tiles(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Lines every 15 pixels and a diagonal where x+y is a multiple of 7 put black key
            // pixels on each pattern's edges and inside it; other pixels are never black, as blue
            // is at least 100.
            const bool frame = x % 15 == 0 || y % 15 == 0 || (x + y) % 7 == 0;
            image.setPixel(x, y, frame ? qRgb(0, 0, 0) : qRgb(x % 256, y % 256, 100 + (x * y) % 100));
        }
    return image;
}

// What drawing must give, pixel by pixel.
void ReferenceDraw(QImage& surface, const dx::PictureItem& item, int x, int y, int pattern,
                   std::optional<QRgb> key)
{
    // Uses the item's own PatternRect, so this checks drawing rather than pattern geometry; an
    // empty rect draws nothing.
    const QRect r = item.PatternRect(pattern);
    for (int dy = 0; dy < r.height(); ++dy)
        for (int dx = 0; dx < r.width(); ++dx) {
            // 64-bit positions, so an x near INT_MAX plus dx cannot overflow before the bounds
            // check.
            const int64_t tx = int64_t{x} + dx;
            const int64_t ty = int64_t{y} + dy;
            const QRgb p = item.Picture.pixel(r.x() + dx, r.y() + dy);
            const bool inside = tx >= 0 && ty >= 0 && tx < surface.width() && ty < surface.height();
            // Only RGB is compared with the key, alpha ignored; with no key every pixel inside the
            // surface is copied.
            if (inside && !(key && (p & 0xFFFFFF) == *key))
                surface.setPixel(static_cast<int>(tx), static_cast<int>(ty), p);
        }
}

// Filled with qRgb(1, 2, 3), which no picture in these tests holds, so any pixel written shows.
QImage Surface()
{
    QImage surface(400, 300, QImage::Format_RGB32);
    surface.fill(qRgb(1, 2, 3));
    return surface;
}

} // namespace

TEST(Patterns, CountsAndPlaces)
{
    struct Case {
        std::string What;
        dx::PictureItem Item;
        int Count;
        std::vector<std::pair<int, QRect>> Rects;
    };
    // Worked numbers: 390/15 gives 26 patterns, pattern 7 at x 105; 415 = 26*15 + 25*1, so with
    // skip 1 pattern 25 starts at 25*16 = 400; 45x30 gives 3x2 = 6, counted along rows, so pattern
    // 4 is at (15,15); 49 = 3*15 + 2*2, so pattern 2 is at y 2*17 = 34. A pattern height of 0 with
    // width 15 still gives 26 over 400 pixels. A skip of -1 with width 1 makes a stride of 0 and
    // no patterns.
    const std::vector<Case> cases = {
        {"26 in a row", ItemOfSize(390, 15, 15, 15), 26,
         {{0, {0, 0, 15, 15}}, {7, {105, 0, 15, 15}}, {25, {375, 0, 15, 15}}, {26, {}}, {-1, {}}}},
        {"26 in a column, from the top", ItemOfSize(15, 390, 15, 15), 26,
         {{1, {0, 15, 15, 15}}, {25, {0, 375, 15, 15}}}},
        {"skip width 1, 415 wide", ItemOfSize(415, 15, 15, 15, 1), 26,
         {{1, {16, 0, 15, 15}}, {25, {400, 0, 15, 15}}}},
        {"400 wide: 10 columns left over", ItemOfSize(400, 15, 15, 0), 26, {{25, {375, 0, 15, 15}}}},
        {"rows and columns", ItemOfSize(45, 30, 15, 15), 6, {{4, {15, 15, 15, 15}}}},
        {"skip height, no skip after the last row", ItemOfSize(15, 49, 15, 15, 0, 2), 3,
         {{2, {0, 34, 15, 15}}}},
        {"no pattern sizes: the whole picture", ItemOfSize(400, 300, 0, 0), 1, {{0, {0, 0, 400, 300}}}},
        {"pattern sizes of the picture", ItemOfSize(160, 300, 160, 300, 5, 5), 1, {{0, {0, 0, 160, 300}}}},
        {"pattern wider than the picture", ItemOfSize(400, 15, 500, 15), 0, {{0, {}}}},
        {"pattern taller than the picture", ItemOfSize(30, 15, 15, 20), 0, {}},
        {"a skip that leaves no cell", ItemOfSize(30, 15, 1, 15, -1), 0, {}},
        {"huge skip", ItemOfSize(30, 15, 15, 15, 2147483600), 1, {{0, {0, 0, 15, 15}}}},
        {"no picture", dx::PictureItem{}, 0, {{0, {}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Item.PatternCount(), c.Count) << c.What;
        for (const auto& [pattern, rect] : c.Rects)
            EXPECT_EQ(c.Item.PatternRect(pattern), rect) << c.What << " pattern " << pattern;
    }
}

// Each case sets TransparentColor as a colour value and expects the key drawn as that QRgb, or
// none.
TEST(Drawing, ColourKeyLeavesOutItsColourOnly)
{
    struct Case {
        std::string What;
        bool Transparent;
        uint32_t Colour;
        std::optional<QRgb> Key;
    };
    const std::vector<Case> cases = {
        {"default: black left out", true, 0x000000, 0x000000},
        {"Transparent False: every pixel", false, 0x000000, std::nullopt},
        {"clFuchsia", true, 0xFF00FF, 0xFF00FF},
        {"$00BBGGRR order", true, 0x640000, 0x000064},
        {"clNone matches nothing", true, 0x1FFFFFFF, std::nullopt},
        {"clDefault is black", true, 0x20000000, 0x000000},
        {"clBtnFace, classic grey", true, 0xFF00000F, 0xC0C0C0},
    };
    // The single pixels give the fuchsia, grey and byte-order cases a pixel to leave out; (5,3) is
    // red 0x64, which the "$00BBGGRR order" case must still draw, since 0x640000 there means blue
    // 0x64.
    QImage picture = Tiles(390, 15);
    picture.setPixel(3, 3, qRgb(255, 0, 255));
    picture.setPixel(4, 3, qRgb(0xC0, 0xC0, 0xC0));
    picture.setPixel(5, 3, qRgb(0x64, 0, 0));
    for (const Case& c : cases) {
        dx::PictureList list;
        dx::PictureItem& item = list.AllItems().emplace_back(ItemOfSize(390, 15, 15, 15));
        item.Picture = picture;
        item.Transparent = c.Transparent;
        item.TransparentColor = c.Colour;
        list.Prepare();
        QImage drawn = Surface();
        QImage expected = Surface();
        list.Draw(drawn, 0, 10, 20, 0);
        ReferenceDraw(expected, list.Items(0), 10, 20, 0, c.Key);
        EXPECT_EQ(drawn, expected) << c.What;
    }
}

// Every position near the edges, the mask's X of -118 included, against the pixel-by-pixel result.
TEST(Drawing, ClippedAtEveryEdge)
{
    dx::PictureList list;
    dx::PictureItem& tiles = list.AllItems().emplace_back(ItemOfSize(390, 15, 15, 15));
    tiles.Picture = Tiles(390, 15);
    dx::PictureItem& mask = list.AllItems().emplace_back(ItemOfSize(160, 300, 0, 0));
    mask.Picture = Tiles(160, 300);
    mask.Transparent = false;
    list.Prepare();
    // Positions off every edge, exactly on the far edges, and at the int limits, where x plus the
    // pattern width would overflow in 32 bits.
    const std::vector<QPoint> places = {{-118, 0}, {-14, -14}, {-15, 0}, {0, -15}, {390, 290},
                                        {399, 299}, {400, 0}, {0, 300}, {385, 3}, {250, 0},
                                        {-2147483647, 0}, {2147483647, 2147483647}};
    for (const QPoint& at : places)
        for (const auto& [index, pattern] : std::vector<std::pair<int, int>>{{0, 25}, {0, 3}, {1, 0}}) {
            QImage drawn = Surface();
            QImage expected = Surface();
            list.Draw(drawn, index, at.x(), at.y(), pattern);
            // Only the tiles are keyed, with the default black key.
            const bool keyed = list.Items(index).Transparent;
            ReferenceDraw(expected, list.Items(index), at.x(), at.y(), pattern,
                          keyed ? std::optional<QRgb>(0) : std::nullopt);
            EXPECT_EQ(drawn, expected) << "item " << index << " at " << at.x() << "," << at.y();
        }
    // Patterns outside the item draw nothing.
    QImage drawn = Surface();
    // 26 is one past the tiles' last pattern, -1 is below the first, and the mask has only pattern
    // 0.
    list.Draw(drawn, 0, 0, 0, 26);
    list.Draw(drawn, 0, 0, 0, -1);
    list.Draw(drawn, 1, 0, 0, 1);
    EXPECT_EQ(drawn, Surface());
}

TEST(Drawing, ItemChangedAfterPreparingIsStillDrawnRight)
{
    dx::PictureList list;
    dx::PictureItem& item = list.AllItems().emplace_back(ItemOfSize(30, 15, 15, 15));
    item.Picture = Tiles(30, 15);
    list.Prepare();
    // A 30x30 picture holds four 15x15 patterns; pattern 3 at (15,15) exists only in the new one,
    // so drawing must go by the item as it is now, with its new white key.
    list.Items(0).Picture = Tiles(15, 15).scaled(30, 30);   // a new, taller picture
    list.Items(0).TransparentColor = 0xFFFFFF;
    QImage drawn = Surface();
    QImage expected = Surface();
    list.Draw(drawn, 0, 5, 5, 3);
    ReferenceDraw(expected, list.Items(0), 5, 5, 3, 0xFFFFFF);
    EXPECT_EQ(drawn, expected);
    // An item added after Prepare is drawn with the default black key.
    list.AllItems().emplace_back(ItemOfSize(15, 15, 0, 0)).Picture = Tiles(15, 15);
    list.Draw(drawn, 1, 0, 0, 0);   // never prepared
    ReferenceDraw(expected, list.Items(1), 0, 0, 0, 0);
    EXPECT_EQ(drawn, expected);
}

TEST(Drawing, LoadedFileDrawsTheLetterTiles)
{
    // Columns where x%15 is 7 and row 7 are fuchsia; every other pixel is red k+1 for tile k, as
    // 0x010000 times n puts n in the red byte.
    const ByteVec bmp = Bmp24(390, 15, [](int x, int y) {
        return (x % 15 == 7 || y == 7) ? 0xFF00FFu : 0x010000u * static_cast<uint32_t>(x / 15 + 1);
    });
    Stream item;
    item.Int8("PatternWidth", 15).Int8("PatternHeight", 15).Ident("TransparentColor", "clFuchsia")
        .Block("Picture.Data", BitmapData(bmp));
    Stream s = Holder();
    s.BeginList().Item().Raw(item.b).End().End().End().End();
    Folder folder;
    dx::PictureList list;
    list.LoadFromFile(folder.Write("skin.qvs", s.b));
    QImage drawn = Surface();
    // Tile k goes to 15k-5, so tile 0 loses its first five columns off the left edge and tiles
    // meet without overlap.
    for (int k = 0; k < 26; ++k)
        list.Draw(drawn, 0, 15 * k - 5, 100, k);
    // (0,100) is tile 0's column 5, red 1; (2,100) is its column 7.
    EXPECT_EQ(drawn.pixel(0, 100), qRgb(1, 0, 0));       // tile A, its columns 5..
    EXPECT_EQ(drawn.pixel(2, 100), qRgb(1, 2, 3));       // its fuchsia column 7 left out
    // x 370 is tile 25's column 0: row 14 gives red 26 and row 7 is fuchsia, left out.
    EXPECT_EQ(drawn.pixel(15 * 25 - 5, 114), qRgb(26, 0, 0));
    EXPECT_EQ(drawn.pixel(15 * 25 - 5, 107), qRgb(1, 2, 3));
}

// Keyed pictures whose patterns hold no pixel of the key are copied whole; a single key pixel
// anywhere in a pattern, its corners and last column included, must still be left out.
TEST(Drawing, PatternsWithoutTheKeyColourAreDrawnLikeAnyOther)
{
    // Blue 200 everywhere, so no pixel is black except the two set below.
    QImage tiles(60, 15, QImage::Format_RGB32);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 60; ++x)
            tiles.setPixel(x, y, qRgb(10 + x, 20 + y, 200));
    // Patterns 0 and 2 hold no key pixel; patterns 1 and 3 each hold one, here and at (59,9),
    // column 14 of pattern 3.
    tiles.setPixel(15, 0, qRgb(0, 0, 0));    // pattern 1: its top left corner
    tiles.setPixel(59, 9, qRgb(0, 0, 0));    // pattern 3: its last column
    // Blue 7 keeps every background pixel off the black key, so the whole item holds no key pixel.
    QImage background(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            background.setPixel(x, y, qRgb(x % 251, y % 241, 7));
    dx::PictureList list;
    list.AllItems().emplace_back(ItemOfSize(60, 15, 15, 15)).Picture = tiles;
    list.AllItems().emplace_back(ItemOfSize(400, 300, 0, 0)).Picture = background;
    list.Prepare();
    struct Case {
        int Index, X, Y, Pattern;
    };
    // Each pattern at a plain position, then clipped places on every side, for both items.
    const std::vector<Case> cases = {{0, 10, 10, 0}, {0, 10, 10, 1}, {0, 10, 10, 2}, {0, 10, 10, 3},
                                     {0, -7, 290, 0}, {0, 393, -3, 3}, {1, 0, 0, 0}, {1, 1, 0, 0},
                                     {1, -1, 2, 0},   {1, 0, -299, 0}};
    for (const Case& c : cases) {
        QImage drawn = Surface();
        QImage expected = Surface();
        list.Draw(drawn, c.Index, c.X, c.Y, c.Pattern);
        ReferenceDraw(expected, list.Items(c.Index), c.X, c.Y, c.Pattern, 0);
        EXPECT_EQ(drawn, expected) << "item " << c.Index << " pattern " << c.Pattern << " at " << c.X
                                   << "," << c.Y;
    }
}

TEST(Drawing, OpaqueIsAPatternWithoutAPixelLeftOut)
{
    QImage tiles(30, 15, QImage::Format_RGB32);
    tiles.fill(qRgb(9, 9, 9));
    tiles.setPixel(29, 14, qRgb(0, 0, 0));   // pattern 1: its last pixel in the key colour
    struct Case {
        std::string What;
        bool Transparent;
        uint32_t Colour;
        bool Pattern0, Pattern1;
    };
    // Pattern 1's last pixel is black: only a black key with Transparent on makes it not opaque;
    // pattern 0 has no black pixel and is opaque in every case.
    const std::vector<Case> cases = {
        {"keyed black", true, 0x000000, true, false},
        {"Transparent False", false, 0x000000, true, true},
        {"clNone", true, 0x1FFFFFFF, true, true},
        {"a key no pixel has", true, 0x00FF00, true, true},
    };
    for (const Case& c : cases) {
        dx::PictureList list;
        dx::PictureItem& item = list.AllItems().emplace_back(ItemOfSize(30, 15, 15, 15));
        item.Picture = tiles;
        item.Transparent = c.Transparent;
        item.TransparentColor = c.Colour;
        list.Prepare();
        EXPECT_EQ(list.IsOpaque(0, 0), c.Pattern0) << c.What;
        EXPECT_EQ(list.IsOpaque(0, 1), c.Pattern1) << c.What;
        // Patterns outside the item, 2 and -1, are never opaque.
        EXPECT_FALSE(list.IsOpaque(0, 2)) << c.What;
        EXPECT_FALSE(list.IsOpaque(0, -1)) << c.What;
    }
    // An item changed by hand is not known to be opaque until it is prepared again.
    dx::PictureList list;
    list.AllItems().emplace_back(ItemOfSize(30, 15, 15, 15)).Picture = tiles;
    list.Prepare();
    // Green matches no pixel, yet IsOpaque keeps the answer worked out at the last Prepare until
    // Prepare runs again.
    list.Items(0).TransparentColor = 0x00FF00;
    EXPECT_FALSE(list.IsOpaque(0, 1));
    list.Prepare();
    EXPECT_TRUE(list.IsOpaque(0, 1));
}

// The background drawn only beside an opaque mask, then the mask, gives the frame that the
// whole background under the mask gives; a keyed pattern drawn within a rectangle is the
// whole pattern's pixels inside it.
TEST(Drawing, WithinARectangleEqualsTheWholeDrawingThere)
{
    dx::PictureList list;
    dx::PictureItem& background = list.AllItems().emplace_back(ItemOfSize(400, 300, 0, 0));
    background.Picture = Tiles(400, 300);
    background.Transparent = false;
    dx::PictureItem& mask = list.AllItems().emplace_back(ItemOfSize(160, 300, 0, 0));
    mask.Picture = Tiles(160, 300);
    mask.Transparent = false;
    list.AllItems().emplace_back(ItemOfSize(390, 15, 15, 15)).Picture = Tiles(390, 15);
    list.Prepare();
    // For -118 the left rectangle is 0 wide and the right starts at 42; for 400 the left covers
    // the whole surface and the right rectangle, from 560 to 399, is empty.
    for (const int maskX : {-160, -118, -1, 0, 17, 181, 240, 399, 400}) {
        QImage whole = Surface();
        list.Draw(whole, 0, 0, 0, 0);
        list.Draw(whole, 1, maskX, 0, 0);
        QImage beside = Surface();
        list.DrawWithin(beside, 0, 0, 0, 0, QRect(0, 0, std::max(0, maskX), 300));
        list.DrawWithin(beside, 0, 0, 0, 0, QRect(QPoint(std::max(0, maskX + 160), 0), QPoint(399, 299)));
        list.Draw(beside, 1, maskX, 0, 0);
        EXPECT_EQ(beside, whole) << "mask at " << maskX;
    }
    // A 9x30 rectangle; at (-3,0) pattern 4 lies wholly outside it, so nothing may be drawn.
    const QRect within(100, 52, 9, 30);
    for (const QPoint& at : {QPoint(95, 50), QPoint(100, 52), QPoint(104, 70), QPoint(-3, 0)}) {
        QImage drawn = Surface();
        list.DrawWithin(drawn, 2, at.x(), at.y(), 4, within);
        QImage whole = Surface();
        list.Draw(whole, 2, at.x(), at.y(), 4);
        QImage expected = Surface();
        // The expected frame is the whole drawing's pixels inside the rectangle and the plain
        // surface elsewhere.
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                expected.setPixel(x, y, whole.pixel(x, y));
        EXPECT_EQ(drawn, expected) << at.x() << "," << at.y();
    }
}
