// Decoding the bitmap variants that pictures come in, and refusing damaged ones safely.
#include "tests/support/collectionfixture.h"

#include "platform/dx/bmp.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Opaque colours as QImage::pixel reports them for an RGB32 image, so they compare directly with
// the decoded pixels.
constexpr QRgb K = 0xFF000000;   // black
constexpr QRgb W = 0xFFFFFFFF;
constexpr QRgb R = 0xFFFF0000;
constexpr QRgb G = 0xFF00FF00;
constexpr QRgb B = 0xFF0000FF;

// Palette entries blue, green, red, 0.
ByteVec Palette(const std::vector<QRgb>& colours, bool core = false)
{
    // Entries are written in the byte order of a BMP colour table; an info header's table takes
    // four bytes an entry, while core gives the three-byte entries a core header's table holds.
    Stream s;
    for (const QRgb c : colours) {
        s.Byte(qBlue(c)).Byte(qGreen(c)).Byte(qRed(c));
        if (!core)
            s.Byte(0);
    }
    return s.b;
}

// Reads the image top row first, in the same shape as Variant::Expected, so one comparison checks
// both the size and every pixel.
std::vector<std::vector<QRgb>> Pixels(const QImage& image)
{
    std::vector<std::vector<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < image.width(); ++x)
            rows.back().push_back(image.pixel(x, y));
    }
    return rows;
}

// The three masks as little-endian 32-bit values, red first, the layout of the bit-field table
// after an info header and of a V5 header's mask fields alike.
ByteVec Masks(uint32_t r, uint32_t g, uint32_t b)
{
    Stream s;
    s.Le32(r).Le32(g).Le32(b);
    return s.b;
}

ByteVec V5Header(int w, int h, uint16_t bits, uint32_t r, uint32_t g, uint32_t b)
{
    // Compression 3 is BI_BITFIELDS and 124 is the size of a BITMAPV5HEADER; the masks go in at
    // byte 40, right after the fields all info headers share.
    ByteVec header = InfoHeader(w, h, bits, 3, 0, 124);
    const ByteVec masks = Masks(r, g, b);
    std::copy(masks.begin(), masks.end(), header.begin() + 40);
    return header;
}

struct Variant {
    std::string What;
    ByteVec File;
    std::vector<std::vector<QRgb>> Expected;   // top row first
};

} // namespace

TEST(Bitmap, DecodesEachVariant)
{
    const std::vector<Variant> cases = {
        {"1 bit, 9 wide, bottom-up",
         BmpFile(InfoHeader(9, 2, 1), Palette({K, W}),
                 {0x80, 0x80, 0, 0,      // bottom row: x 0 and 8 white
                  0x7F, 0x00, 0, 0}),    // top row: x 1..7 white
         {{K, W, W, W, W, W, W, W, K}, {W, K, K, K, K, K, K, K, W}}},
        {"4 bits, palette of 3 used", BmpFile(InfoHeader(3, 1, 4, 0, 3), Palette({R, G, B}), {0x12, 0x30, 0, 0}),
         {{G, B, K}}},
        {"8 bits, index beyond the table is black", BmpFile(InfoHeader(3, 1, 8, 0, 2), Palette({R, G}), {1, 0, 7, 0}),
         {{G, R, K}}},
        {"16 bits 5-5-5", BmpFile(InfoHeader(2, 1, 16), {}, {0x00, 0x7C, 0x1F, 0x00}), {{R, B}}},
        {"16 bits, bit fields 5-6-5", BmpFile(InfoHeader(2, 1, 16, 3), Masks(0xF800, 0x07E0, 0x001F), {0xE0, 0x07, 0x00, 0xF8}),
         {{G, R}}},
        {"24 bits, top-down", BmpFile(InfoHeader(2, -2, 24), {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}),
         {{R, G}, {B, K}}},
        {"32 bits", BmpFile(InfoHeader(1, 1, 32), {}, {255, 0, 0, 0}), {{B}}},
        {"32 bits, masks in a V5 header", BmpFile(V5Header(2, 1, 32, 0xFF, 0xFF00, 0xFF0000), {}, {255, 0, 0, 0, 0, 0, 255, 0}),
         {{R, B}}},
        {"RLE8: run, absolute with padding, end of line, delta, end of bitmap",
         BmpFile(InfoHeader(4, 3, 8, 1, 3), Palette({K, R, G}),
                 {2, 1,  0, 3, 2, 2, 1, 0,  0, 0,   // bottom: R R G G (G + R from the literal, the 4th dropped)
                  0, 2, 1, 1,  1, 2,  0, 1}),       // delta one right and one up: top row x 1 G
         {{K, G, K, K}, {K, K, K, K}, {R, R, G, G}}},
        {"RLE4: nibble runs and literal", BmpFile(InfoHeader(7, 1, 4, 2, 3), Palette({K, R, G}), {3, 0x12, 0, 3, 0x21, 0x20, 1, 0x10, 0, 1}),
         {{R, G, R, G, R, G, R}}},
    };
    for (const Variant& c : cases) {
        const QImage image = dx::DecodeBmpFile(c.File);
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.What;
        EXPECT_EQ(Pixels(image), c.Expected) << c.What;
    }
}

TEST(Bitmap, PixelOffsetOfTheFileHeaderIsHonoured)
{
    // Four stray bytes stand between the header and the pixel of a 24-bit image with no colour
    // table; only by following the file header's pixel offset does the decoder skip them instead
    // of taking them as the pixel.
    ByteVec file = BmpFile(InfoHeader(1, 1, 24), {9, 9, 9, 9}, {0, 255, 0, 0});
    EXPECT_EQ(Pixels(dx::DecodeBmpFile(file)), (std::vector<std::vector<QRgb>>{{G}}));
}

TEST(Bitmap, PackedDibWithCoreOrInfoHeader)
{
    // A core header has no count of colours: an 8-bit one carries all 256 entries, 3 bytes each.
    std::vector<QRgb> table(256, W);
    // Entries 0 and 1 differ from the white rest, so the two decoded pixels show which entries
    // were read.
    table[0] = R;
    table[1] = G;
    Stream c256;
    // Size 12, then width 2, height 1, one plane and 8 bits as 16-bit fields, the full table, and
    // one row of indices 1 and 0, padded to four bytes, giving G then R.
    c256.Le32(12).Le16(2).Le16(1).Le16(1).Le16(8).Raw(Palette(table, true)).Raw(ByteVec{1, 0, 0, 0});
    EXPECT_EQ(Pixels(dx::DecodePackedDib(c256.b)), (std::vector<std::vector<QRgb>>{{G, R}}));

    // A packed DIB has no file header: the masks follow the info header and the pixels follow
    // them; the pixel reads 0x001F, covered only by the blue mask, so it is full blue.
    const ByteVec info = InfoHeader(1, 1, 16, 3) + Masks(0xF800, 0x07E0, 0x001F) + ByteVec{0x1F, 0, 0, 0};
    EXPECT_EQ(Pixels(dx::DecodePackedDib(info)), (std::vector<std::vector<QRgb>>{{B}}));
    // Empty input gives a null image, not an exception.
    EXPECT_TRUE(dx::DecodePackedDib({}).isNull());
}

TEST(Bitmap, DamagedOrOversizedDataIsRefusedWithoutHugeAllocations)
{
    // RLE8 data that ends the bitmap at once, under a header claiming 16384 by 16384, which as
    // 32-bit pixels would take 1 GiB.
    const ByteVec rleHuge = BmpFile(InfoHeader(16384, 16384, 8, 1, 1), Palette({K}), {0, 1});
    // Header values the decoder refuses give the validity message; data ending too early gives the
    // read error.
    const std::vector<std::tuple<std::string, ByteVec, std::string>> cases = {
        {"bit count 7", BmpFile(InfoHeader(1, 1, 7), {}, {0, 0, 0, 0}), "Bitmap image is not valid"},
        {"RLE8 with 4 bits", BmpFile(InfoHeader(1, 1, 4, 1), Palette({K}), {0, 1}), "Bitmap image is not valid"},
        {"bit fields with 24 bits", BmpFile(InfoHeader(1, 1, 24, 3), Masks(1, 2, 4), {0, 0, 0, 0}), "Bitmap image is not valid"},
        {"JPEG compression", BmpFile(InfoHeader(1, 1, 24, 4), {}, {0, 0, 0, 0}), "Bitmap image is not valid"},
        {"header size 64", BmpFile(InfoHeader(1, 1, 24, 0, 0, 64), {}, {0, 0, 0, 0}), "Bitmap image is not valid"},
        {"wider than the cap", BmpFile(InfoHeader(20000, 1, 24), {}, {}), "Bitmap image is not valid"},
        {"negative width", BmpFile(InfoHeader(-5, 1, 24), {}, {}), "Bitmap image is not valid"},
        {"rows missing", BmpFile(InfoHeader(100, 100, 24), {}, ByteVec(300)), "Stream read error"},
        {"header cut short", ByteVec{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 1}, "Stream read error"},
        {"colour table cut short", BmpFile(InfoHeader(1, 1, 8), Palette({K, W}), {}), "Stream read error"},
        {"tiny RLE claiming 16384 x 16384", rleHuge, "Bitmap image is not valid"},
        {"too short for a file header", ByteVec{'B', 'M'}, "Bitmap image is not valid"},
    };
    for (const auto& [what, file, text] : cases) {
        try {
            dx::DecodeBmpFile(file);
            ADD_FAILURE() << what << ": no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), text) << what;
        }
    }
    // Zero width yields a null image rather than an error, unlike the negative width above.
    EXPECT_TRUE(dx::DecodeBmpFile(BmpFile(InfoHeader(0, 5, 24), {}, {})).isNull());
}
