// The collection writer: exact bytes of small cases, and files read back by the game's reader.
#include "assets/collwriter/bitmapfile.h"
#include "assets/collwriter/collection.h"
#include "assets/collwriter/componentstream.h"
#include "assets/collwriter/wavefile.h"

#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The characters of the string become bytes with no terminating zero, as the stream formats
// expect.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Cat joins the parts in the order given, so the expected files below can be written piece by
// piece.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ResourceHeader, NameInUpperCaseThenFlagsAndStreamSize)
{
    // Expected: 0xFF and 0x0A 0x00, the name in capitals with a zero after it, the flags 0x30
    // 0x10, the stream's length as four little-endian bytes (2), and then the stream itself.
    EXPECT_EQ(collwriter::WithResourceHeader("sfx", {0xAA, 0xBB}),
              (Bytes{0xFF, 0x0A, 0x00, 'S', 'F', 'X', 0x00, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00,
                     0xAA, 0xBB}));
    // An 80-character name is cut to 63 characters plus its zero, so an empty stream gives
    // 3+63+1+2+4=73 bytes.
    const Bytes longName = collwriter::WithResourceHeader(std::string(80, 'n'), {});
    ASSERT_EQ(longName.size(), 3u + 63 + 1 + 2 + 4);
    EXPECT_EQ(longName[3 + 63], 0x00);
}

TEST(ComponentStream, IntegersTakeTheSmallestForm)
{
    struct Case { int32_t value; Bytes bytes; };
    // Tag 2 carries one signed byte (-128 to 127), tag 3 two bytes and tag 4 four bytes, each
    // little-endian; for example 128 needs two bytes, 0x80 0x00, and -129 is 0xFF7F, written 0x7F
    // 0xFF.
    const Case cases[] = {
        {0, {0x02, 0x00}},        {127, {0x02, 0x7F}},       {-128, {0x02, 0x80}},
        {128, {0x03, 0x80, 0x00}}, {-129, {0x03, 0x7F, 0xFF}}, {32767, {0x03, 0xFF, 0x7F}},
        {32768, {0x04, 0x00, 0x80, 0x00, 0x00}}, {-32769, {0x04, 0xFF, 0x7F, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        collwriter::ComponentStream s;
        s.Integer(c.value);
        EXPECT_EQ(s.Bytes(), c.bytes) << c.value;
    }
}

TEST(ComponentStream, ColoursByNameWhenTheyHaveOneStringsLongOrShort)
{
    collwriter::ComponentStream named;
    // 0xFF00FF has a name and is written as tag 0x07, the length 9 and "clFuchsia".
    named.Colour(0xFF00FF);
    EXPECT_EQ(named.Bytes(), Cat({{0x07, 9}, Text("clFuchsia")}));

    collwriter::ComponentStream plain;
    // 0x123456 has no name and is written as a four-byte integer.
    plain.Colour(0x123456);
    EXPECT_EQ(plain.Bytes(), (Bytes{0x04, 0x56, 0x34, 0x12, 0x00}));

    collwriter::ComponentStream longText;
    // 300 characters take tag 0x0C and a four-byte length, 0x012C, so the stream is 5+300=305
    // bytes long.
    longText.StringValue(std::string(300, 'x'));
    EXPECT_EQ(Bytes(longText.Bytes().begin(), longText.Bytes().begin() + 5),
              (Bytes{0x0C, 0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ(longText.Bytes().size(), 305u);

    collwriter::ComponentStream s;
    // A short string has a one-byte length, so 256 characters are refused.
    EXPECT_THROW(s.ShortString(std::string(256, 'x')), std::length_error);
}

TEST(WaveCollection, SmallFileByteForByte)
{
    const Bytes wave = Text("RIFF");
    const Bytes file = collwriter::WaveCollectionFile(
        "w", {{.Name = "Ab", .Looped = true, .MaxPlayingCount = 3, .Wave = wave}});

    // The tags used here are 0x0E opening the collection, 0x01 opening its one item, 0x06 a short
    // string, 0x09 true, 0x02 a one-byte integer and 0x0A binary data with a four-byte length.
    const Bytes stream = Cat({
        Text("TPF0"), {24}, Text("TWaveCollectionComponent"), {0},
        {4}, Text("List"), {0x0E},
        {0x01},
        {4}, Text("Name"), {0x06, 2}, Text("Ab"),
        {6}, Text("Looped"), {0x09},
        {15}, Text("MaxPlayingCount"), {0x02, 3},
        {9}, Text("Wave.WAVE"), {0x0A, 4, 0, 0, 0}, wave,
        {0x00},            // end of the item
        {0x00},            // end of the collection
        {0x00},            // end of the holder's properties
        {0x00},            // no children
    });
    // Only the lowest byte of the length is filled, because the stream is shorter than 256 bytes;
    // "W" is the collection's name "w" in capitals.
    const Bytes header{0xFF, 0x0A, 0x00, 'W', 0x00, 0x30, 0x10,
                       static_cast<uint8_t>(stream.size()), 0, 0, 0};
    EXPECT_EQ(file, Cat({header, stream}));
}

TEST(Bitmap, RowsBottomUpPaddedToFourBytes)
{
    const collwriter::Pixels picture{1, 2, {0x112233, 0x445566}};
    // Worked example: a row of one pixel is 3 bytes, padded to 4, so 2 rows give 8 bytes of pixels
    // and 54+8=62 bytes in all; 0x0EC4 is 3780 per metre in both directions.
    const Bytes expected = Cat({
        Text("BM"), {62, 0, 0, 0}, {0, 0, 0, 0}, {54, 0, 0, 0},
        {40, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {1, 0}, {24, 0}, {0, 0, 0, 0}, {8, 0, 0, 0},
        {0xC4, 0x0E, 0, 0}, {0xC4, 0x0E, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
        {0x66, 0x55, 0x44, 0x00},      // the bottom row first, blue green red, padded
        {0x33, 0x22, 0x11, 0x00},
    });
    const Bytes bmp = collwriter::BmpFile(picture);
    EXPECT_EQ(bmp, expected);
    // The data is prefixed with the class name "TBitmap" (length 7) and then the file's size, 62.
    EXPECT_EQ(collwriter::TBitmapData(bmp), Cat({{7}, Text("TBitmap"), {62, 0, 0, 0}, bmp}));
    // A 2 x 2 picture needs four pixels, so three pixels are refused.
    EXPECT_THROW(collwriter::BmpFile({2, 2, {0, 0, 0}}), std::invalid_argument);
}

TEST(Wave, PcmHeaderThenSamples)
{
    // Worked example: two samples make 4 data bytes and a RIFF size of 36+4=40; 22050 is 0x5622,
    // the byte rate 44100 is 0xAC44 and the block is 2 bytes; the sample -1 is written 0xFF 0xFF.
    const Bytes expected = Cat({
        Text("RIFF"), {40, 0, 0, 0}, Text("WAVE"),
        Text("fmt "), {16, 0, 0, 0}, {1, 0}, {1, 0}, {0x22, 0x56, 0, 0}, {0x44, 0xAC, 0, 0},
        {2, 0}, {16, 0},
        Text("data"), {4, 0, 0, 0}, {0x01, 0x00, 0xFF, 0xFF},
    });
    EXPECT_EQ(collwriter::PcmWave16Mono({1, -1}, 22050), expected);
}

// What the writer writes, the game's reader reads back unchanged.
class ReadBack : public ::testing::Test {
protected:
    // The bytes are written into the fixture's temporary directory, and the path is returned for
    // the reader to load.
    std::string Save(const std::string& name, const Bytes& bytes)
    {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        collwriter::SaveBytes(path, bytes);
        return path;
    }
    // The temporary directory and the files saved in it are removed when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(ReadBack, PicturesKeepPropertiesPixelsAndPatterns)
{
    // 30 x 15 pixels cut into 15 x 15 patterns give two tiles, and pixel 15 of row 0 starts the
    // second tile.
    collwriter::Pixels tiles{30, 15, std::vector<uint32_t>(30 * 15, 0x204060)};
    tiles.Rgb[15] = 0xFF00FF;                       // top left pixel of the second tile
    collwriter::PictureItemDescription keyed{.Name = "Tiles", .PatternWidth = 15, .PatternHeight = 15,
                                      .TransparentColor = 0xFF00FF,
                                      .PictureData = collwriter::TBitmapData(collwriter::BmpFile(tiles))};
    // Transparent is false here, yet the transparent colour is still expected back unchanged.
    collwriter::PictureItemDescription whole{.Name = "Whole", .Transparent = false,
                                      .TransparentColor = 0x123456,
                                      .PictureData = collwriter::TBitmapData(collwriter::BmpFile(
                                          {3, 1, {0xFF0000, 0x00FF00, 0x0000FF}}))};
    dx::PictureList list;
    list.LoadFromFile(Save("p.qvs", collwriter::PictureCollectionFile("p", {keyed, whole})));

    ASSERT_EQ(list.Count(), 2);
    const dx::PictureItem& a = list.Items(0);
    EXPECT_EQ(a.Name, "Tiles");
    EXPECT_EQ(a.PatternCount(), 2);
    EXPECT_TRUE(a.Transparent);
    EXPECT_EQ(a.TransparentColor, 0xFF00FFu);
    EXPECT_TRUE(a.IsBitmap());
    // The mask drops the alpha byte, so only the red, green and blue values are compared.
    EXPECT_EQ(a.Picture.pixel(15, 0) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(a.Picture.pixel(29, 14) & 0xFFFFFF, 0x204060u);

    const dx::PictureItem& b = list.Items(1);
    EXPECT_FALSE(b.Transparent);
    EXPECT_EQ(b.TransparentColor, 0x123456u);
    EXPECT_EQ(b.PatternCount(), 1);
    EXPECT_EQ(b.Picture.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(b.Picture.pixel(2, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ReadBack, WavesKeepFormatAndSamples)
{
    // The samples include both ends of the 16-bit range.
    const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768};
    dx::WaveList list;
    list.LoadFromFile(Save("w.qvs", collwriter::WaveCollectionFile(
        "w", {{.Name = "Beep", .MaxPlayingCount = 2,
               .Wave = collwriter::PcmWave16Mono(samples, 22050)}})));

    ASSERT_EQ(list.Count(), 1);
    const dx::WaveItem& w = list.Items(0);
    EXPECT_EQ(w.Name, "Beep");
    EXPECT_EQ(w.MaxPlayingCount, 2);
    EXPECT_FALSE(w.Looped);
    ASSERT_TRUE(w.Playable());
    EXPECT_EQ(w.Format.SamplesPerSec, 22050u);
    EXPECT_EQ(w.Format.BitsPerSample, 16);
    // Each 16-bit sample takes two bytes, so the five samples give 10 bytes.
    EXPECT_EQ(w.Samples.size(), samples.size() * 2);
    EXPECT_EQ(w.Samples[4], 0x18);          // -1000 = $FC18, little-endian
    EXPECT_EQ(w.Samples[5], 0xFC);
    EXPECT_EQ(w.Samples[8], 0x00);          // -32768
    EXPECT_EQ(w.Samples[9], 0x80);
}

} // namespace
