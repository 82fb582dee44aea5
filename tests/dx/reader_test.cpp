// Reading collection files: the stream's layout, property names and values, and every error.
#include "tests/support/collectionfixture.h"

#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"
#include "platform/rtl/errors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace fixture;

namespace {

// A 2×1 24-bit bitmap whose left pixel (x = 0) is 0x112233 and right pixel is 0xFF00FF; the
// damaged-file test checks that the left colour reaches the drawn surface.
const ByteVec Tiny = Bmp24(2, 1, [](int x, int) { return x ? 0xFF00FFu : 0x112233u; });

// A holder whose List holds the item streams given, then the two closing zero bytes.
ByteVec PictureFile(const std::vector<Stream>& items, std::string_view objectName = "DXImageList1")
{
    // The item streams passed in carry only properties: Item() and End() add each item's opening
    // and closing markers. An empty vector gives a List holding no items.
    Stream s = Holder("TPictureCollectionComponent", objectName);
    s.BeginList();
    for (const Stream& item : items)
        s.Item().Raw(item.b).End();
    s.End();   // end of the collection
    s.End();   // end of the holder's properties
    s.End();   // the child list
    return s.b;
}

// Writes the bytes to a fresh temporary folder and loads them into a new list of the chosen kind.
// Returns the rtl::Exception text, or "(no error)" when loading succeeds. Exceptions of other
// types are not caught here, so they fail the test.
std::string LoadError(const ByteVec& file, bool waves = false)
{
    Folder folder;
    const std::string path = folder.Write("f.qvs", file);
    try {
        if (waves) {
            dx::WaveList list;
            list.LoadFromFile(path);
        } else {
            dx::PictureList list;
            list.LoadFromFile(path);
        }
    } catch (const rtl::Exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

// Property names and identifier values are written in mixed letter case ("list.colortable",
// "LIST", "PATTERNHEIGHT", "true", "clfuchsia"). Every one of them must still be recognised.
TEST(CollectionReader, ReadsEveryPropertyKindInAnyLetterCase)
{
    // The colour block is 1030 bytes, yet ColorTable() reads back 1024 entries, with byte 4 still
    // at index 4.
    ByteVec colours(1030, 0);
    colours[4] = 0x7F;
    Stream header;
    header.Byte(0xFF).Le16(10).Raw("SCREEN").Byte(0).Le16(0x1030).Le32(0);
    // flags byte with bit 2 and its integer, an unnamed holder
    header.Raw("TPF0").Byte(0xF2).Byte(0x03).Le16(7).Str("TPictureCollectionComponent").Str("");
    // Both the dotted path and the List name are written in unusual case.
    header.Block("list.colortable", colours).BeginList("LIST");
    Stream first;
    // Integers are written at 8, 16 and 32 bits, including a negative 8-bit value (-2). All must
    // read back as the same int fields.
    first.Text("name", "Pozad\xED").Int8("patternwidth", 15).Int16("PATTERNHEIGHT", 300)
        .Int32("SkipWidth", 1).Int8("skipheight", -2).Ident("SystemMemory", "true")
        .Ident("transparentcolor", "clfuchsia").Block("picture.data", BitmapData(Tiny));
    Stream second;
    // An integer TransparentColor is kept as the raw 32-bit value, so 0xFF00000F reads back
    // unchanged.
    second.Bool("Transparent", false).Int32("TransparentColor", static_cast<int32_t>(0xFF00000F));
    second.Str("Name").Byte(0x12).Le32(2).Le16(0x0160).Le16(0x0041);   // wide "ŠA"
    Stream third;
    third.Str("Name").Byte(0x14).Le32(3).Raw("\xC5\xBE" "b");           // UTF-8 "žb"
    Stream fourth;
    // A name whose length sits in a 32-bit field (4 here), followed by its four plain bytes.
    fourth.Str("Name").Byte(0x0C).Le32(4).Raw("long");
    header.Byte(0x02).Byte(5).Item().Raw(first.b).End();                 // with its position
    header.Item().Raw(second.b).End().Item().Raw(third.b).End().Item().Raw(fourth.b).End();
    // Closes the collection, the holder's properties and the child list, in the same order as
    // PictureFile.
    header.End().End().End();

    Folder folder;
    dx::PictureList list;
    list.LoadFromFile(folder.Write("a.src", header.b));
    ASSERT_EQ(list.Count(), 4);
    const dx::PictureItem& a = list.Items(0);
    EXPECT_EQ(a.Name, "Pozad\xED");
    EXPECT_EQ(a.PatternWidth, 15);
    EXPECT_EQ(a.PatternHeight, 300);
    EXPECT_EQ(a.SkipWidth, 1);
    EXPECT_EQ(a.SkipHeight, -2);
    EXPECT_TRUE(a.SystemMemory);
    EXPECT_TRUE(a.Transparent);                    // no entry: the default
    EXPECT_EQ(a.TransparentColor, 0xFF00FFu);
    EXPECT_TRUE(a.IsBitmap());
    EXPECT_EQ(a.Picture.size(), QSize(2, 1));
    EXPECT_FALSE(list.Items(1).Transparent);
    EXPECT_EQ(list.Items(1).TransparentColor, 0xFF00000Fu);
    // The wide and UTF-8 names both come back as single-byte strings.
    EXPECT_EQ(list.Items(1).Name, "\x8A" "A");
    EXPECT_EQ(list.Items(2).Name, "\x9E" "b");
    EXPECT_EQ(list.Items(3).Name, "long");
    ASSERT_EQ(list.ColorTable().size(), 1024u);
    EXPECT_EQ(list.ColorTable()[4], 0x7F);
}

TEST(CollectionReader, ColourNames)
{
    // Each pair is an identifier and the exact 32-bit value TransparentColor must take after
    // loading.
    const std::vector<std::pair<std::string, uint32_t>> cases = {
        {"clBlack", 0x000000}, {"clRed", 0x0000FF}, {"clNavy", 0x800000},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0}, {"clScrollBar", 0xFF000000}, {"clBtnFace", 0xFF00000F},
        {"clInfoBk", 0xFF000018}, {"clHotLight", 0xFF00001A}, {"clMenuBar", 0xFF00001E},
        {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    };
    // Every case gets its own folder, list and one-item file, so no case depends on another. The
    // name is streamed so a failure says which identifier broke.
    for (const auto& [name, value] : cases) {
        Stream item;
        item.Ident("TransparentColor", name);
        Folder folder;
        dx::PictureList list;
        list.LoadFromFile(folder.Write("c.src", PictureFile({item})));
        EXPECT_EQ(list.Items(0).TransparentColor, value) << name;
    }
}

TEST(CollectionReader, EmptyCollectionAndUnknownPictureClass)
{
    Folder folder;
    dx::PictureList list;
    Stream one;
    // Loading into the same list again replaces its items instead of appending: the count drops
    // from 1 to 0.
    list.LoadFromFile(folder.Write("one.src", PictureFile({one})));
    ASSERT_EQ(list.Count(), 1);
    list.LoadFromFile(folder.Write("none.src", PictureFile({})));   // List $0E $00
    EXPECT_EQ(list.Count(), 0);

    Stream odd;
    // Picture classes other than a bitmap raise no error. The picture stays null, and the
    // following item is still read.
    odd.Block("Picture.Data", PictureData("TJPEGImage", {1, 2, 3}));
    Stream icon;
    icon.Block("Picture.Data", PictureData("TIcon", {0, 0, 1, 0}));
    Stream next;
    next.Text("Name", "next");
    list.LoadFromFile(folder.Write("odd.src", PictureFile({odd, icon, next})));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Items(0).Picture.isNull());
    // A null picture has no patterns.
    EXPECT_EQ(list.Items(0).PatternCount(), 0);
    EXPECT_TRUE(list.Items(1).Picture.isNull());
    EXPECT_EQ(list.Items(2).Name, "next");
}

// Loading stops at the first error. Items read before it stay, and the failing item keeps the
// properties read before the bad one. PatternWidth (15) is set, PatternHeight keeps its default 0,
// and the fourth item is never read.
TEST(CollectionReader, DamagedThirdItemKeepsTwoAndAPart)
{
    Stream good;
    good.Block("Picture.Data", BitmapData(Tiny));
    Stream damaged;
    damaged.Text("Name", "third").Int8("PatternWidth", 15)
        .Block("Picture.Data", BitmapData(ByteVec{'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    damaged.Int8("PatternHeight", 15);
    Folder folder;
    const std::string path = folder.Write("d.src", PictureFile({good, good, damaged, good}));
    dx::PictureList list;
    try {
        list.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const rtl::EReadError& e) {
        // The message nests the holder's name and List, then the item's class and property path,
        // then the cause.
        EXPECT_STREQ(e.what(), "Error reading DXImageList1.List: Error reading "
                               "TPictureCollectionItem.Picture.Data: Bitmap image is not valid");
    }
    ASSERT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.Items(1).Picture.isNull());
    EXPECT_EQ(list.Items(2).Name, "third");
    EXPECT_EQ(list.Items(2).PatternWidth, 15);
    EXPECT_EQ(list.Items(2).PatternHeight, 0);
    EXPECT_TRUE(list.Items(2).Picture.isNull());
    // The kept items can be drawn.
    QImage surface(4, 4, QImage::Format_RGB32);
    surface.fill(0);
    // The second argument picks the item, here item 1. Its left pixel lands at (0, 0); the mask
    // drops the top byte of the RGB32 pixel.
    list.Draw(surface, 1, 0, 0, 0);
    EXPECT_EQ(surface.pixel(0, 0) & 0xFFFFFF, 0x112233u);
    // Only three items were kept, so index 3 is out of range.
    EXPECT_THROW(list.Items(3), rtl::EListError);
}

TEST(CollectionReader, OpenErrorKeepsTheListAndIndexErrorsNameTheIndex)
{
    Folder folder;
    dx::PictureList list;
    Stream one;
    list.LoadFromFile(folder.Write("one.src", PictureFile({one})));
    const std::string missing = folder.Path("missing.src");
    try {
        // A file that cannot be opened leaves the earlier contents in place; the count stays 1.
        list.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const rtl::EFOpenError& e) {
        // The text quotes the full path and adds the system's reason.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + missing + "\". No such file or directory");
    }
    EXPECT_EQ(list.Count(), 1);
    try {
        list.Items(5);
        FAIL() << "no error";
    } catch (const rtl::EListError& e) {
        // The message carries the rejected index in parentheses.
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Items(-1), rtl::EListError);
    QImage surface(1, 1, QImage::Format_RGB32);
    // Draw also checks its item index: index 1 on a one-item list raises the same error as Items.
    EXPECT_THROW(list.Draw(surface, 1, 0, 0, 0), rtl::EListError);
}

TEST(CollectionReader, FileLockedByAWriterCannotBeOpened)
{
    Folder folder;
    Stream one;
    const std::string path = folder.Write("l.src", PictureFile({one}));
    // A second descriptor takes an exclusive lock, as a writer would. While it is held,
    // LoadFromFile must raise EFOpenError.
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    dx::PictureList list;
    EXPECT_THROW(list.LoadFromFile(path), rtl::EFOpenError);
    ::close(fd);
    // Once the lock is released, the same file loads normally.
    list.LoadFromFile(path);
    EXPECT_EQ(list.Count(), 1);
}

// Each error of a damaged file, with its exact text.
TEST(CollectionReader, ErrorTexts)
{
    // Builds a one-item picture file from the properties f writes.
    auto item = [](const std::function<void(Stream&)>& f) {
        Stream s;
        f(s);
        return PictureFile({s});
    };
    // Writes only the holder's header. f must write everything after it, including the closing
    // markers, so cases can leave a file cut short.
    auto holderWith = [](const std::function<void(Stream&)>& f, std::string_view objectName = "DXImageList1") {
        Stream s = Holder("TPictureCollectionComponent", objectName);
        f(s);
        return s.b;
    };
    // An empty but valid picture file, used as the base for the single-byte damage below.
    ByteVec valid = PictureFile({});
    ByteVec badFirst = valid;
    badFirst[0] = 0xFE;
    ByteVec badType = valid;
    badType[1] = 0x0B;
    ByteVec badSignature = valid;
    badSignature[15] = '1';   // "TPF1"
    ByteVec noChildEnd = valid;
    // Dropping the final zero leaves the child list unterminated, which reads as "Stream read
    // error".
    noChildEnd.pop_back();
    ByteVec withChild = valid;
    // A nonzero byte where the child list should end announces a child object, which is rejected
    // as "Invalid stream format".
    withChild.back() = 0x01;
    // Prefix shared by every error raised inside the single item.
    const std::string item0 = "Error reading DXImageList1.List: Error reading TPictureCollectionItem.";
    ByteVec dibCore20 = InfoHeader(1, 1, 24, 0, 0, 20);
    ByteVec dibRle4x8 = InfoHeader(1, 1, 8, 4);

    // Each case is a label, the file's bytes and the exact what() text. Damage before the holder's
    // properties gives a bare message. Property errors name the holder by object name, or by class
    // when the name is empty.
    const std::vector<std::tuple<std::string, ByteVec, std::string>> cases = {
        {"empty file", {}, "Invalid stream format"},
        {"first byte", badFirst, "Invalid stream format"},
        {"resource type", badType, "Invalid stream format"},
        {"signature", badSignature, "Invalid stream format"},
        {"name without its zero", ByteVec{0xFF, 0x0A, 0x00, 'A', 'B'}, "Stream read error"},
        {"ends after the signature", ByteVec(valid.begin(), valid.begin() + 18), "Stream read error"},
        {"no child list", noChildEnd, "Stream read error"},
        {"a child object", withChild, "Invalid stream format"},
        {"object name", holderWith([](Stream& s) { s.End().End(); }, "1abc"),
         "''1abc'' is not a valid component name"},
        {"unknown holder property", holderWith([](Stream& s) { s.Int8("Foo", 1).End().End(); }),
         "Error reading DXImageList1.Foo: Property Foo does not exist"},
        {"unnamed holder", holderWith([](Stream& s) { s.Int8("Tag", 1).End().End(); }, ""),
         "Error reading TPictureCollectionComponent.Tag: Property Tag does not exist"},
        {"unknown path step", holderWith([](Stream& s) { s.Int8("Items.Count", 1).End().End(); }),
         "Error reading DXImageList1.Items.Count: Property Items does not exist"},
        {"List given a string", holderWith([](Stream& s) { s.Text("List", "x").End().End(); }),
         "Error reading DXImageList1.List: Invalid property value"},
        {"item without its start", holderWith([](Stream& s) { s.BeginList().Byte(0x06); }),
         "Error reading DXImageList1.List: Invalid property value"},
        {"collection cut short", holderWith([](Stream& s) { s.BeginList().Item(); }),
         "Error reading DXImageList1.List: Stream read error"},
        {"short colour table", holderWith([](Stream& s) { s.Block("List.ColorTable", ByteVec(1023)).End().End(); }),
         "Error reading DXImageList1.List.ColorTable: Stream read error"},
        {"block longer than the file", holderWith([](Stream& s) { s.Str("List.ColorTable").Byte(0x0A).Le32(0xFFFFFFF0).Raw("abc"); }),
         "Error reading DXImageList1.List.ColorTable: Stream read error"},
        {"path through a number", item([](Stream& s) { s.Int8("PatternWidth.X", 1); }),
         item0 + "PatternWidth.X: Invalid property path"},
        {"unknown item property", item([](Stream& s) { s.Int8("Width", 1); }),
         item0 + "Width: Property Width does not exist"},
        {"Picture as a value", item([](Stream& s) { s.Block("Picture", {}); }),
         item0 + "Picture: Invalid property value"},
        {"integer given a string", item([](Stream& s) { s.Text("PatternWidth", "15"); }),
         item0 + "PatternWidth: Invalid property value"},
        {"Boolean given another identifier", item([](Stream& s) { s.Ident("Transparent", "Yes"); }),
         item0 + "Transparent: Invalid property value"},
        {"unknown colour name", item([](Stream& s) { s.Ident("TransparentColor", "clPink"); }),
         item0 + "TransparentColor: Invalid property value"},
        {"Name given an identifier", item([](Stream& s) { s.Ident("Name", "abc"); }),
         item0 + "Name: Invalid property value"},
        {"wide string longer than the file", item([](Stream& s) { s.Str("Name").Byte(0x12).Le32(0x40000000); }),
         item0 + "Name: Stream read error"},
        {"bitmap without BM", item([](Stream& s) { s.Block("Picture.Data", BitmapData(ByteVec(20, 'x'))); }),
         item0 + "Picture.Data: Bitmap image is not valid"},
        {"bitmap size beyond the block", item([](Stream& s) { s.Block("Picture.Data", PictureData("TBitmap", {9, 0, 0, 0, 'B', 'M'})); }),
         item0 + "Picture.Data: Stream read error"},
        {"DIB header size", item([&](Stream& s) { s.Block("Picture.Data", PictureData("TDIB", dibCore20)); }),
         item0 + "Picture.Data: DIB is invalid"},
        {"DIB compression", item([&](Stream& s) { s.Block("Picture.Data", PictureData("TDIB", dibRle4x8)); }),
         item0 + "Picture.Data: DIB is invalid"},
        {"class name beyond the block", item([](Stream& s) { s.Block("Picture.Data", {20, 'T'}); }),
         item0 + "Picture.Data: Stream read error"},
    };
    // The label is streamed so a failing case names itself.
    for (const auto& [what, file, text] : cases)
        EXPECT_EQ(LoadError(file), text) << what;
}

TEST(CollectionReader, WaveErrorTexts)
{
    // Builds a wave list with one item whose only property is the Wave.WAVE block.
    auto waveFile = [](const ByteVec& wave) {
        Stream s = Holder("TWaveCollectionComponent", "DXWaveList1");
        s.BeginList().Item().Block("Wave.WAVE", wave).End().End().End().End();
        return s.b;
    };
    Stream riffx;
    riffx.Raw("RIFX").Le32(4).Raw("WAVE");
    Stream avi;
    avi.Raw("RIFF").Le32(4).Raw("AVI ");
    Stream longData;
    // The data chunk claims 100 bytes, but only 4 follow. This is reported as "Stream read error",
    // not as an invalid wave.
    longData.Raw("data").Le32(100).Raw("abcd");
    const std::string prefix = "Error reading DXWaveList1.List: Error reading TWaveCollectionItem.Wave.WAVE: ";
    const std::vector<std::tuple<std::string, ByteVec, std::string>> cases = {
        {"not RIFF", waveFile(riffx.b), prefix + "Wave is invalid"},
        {"not WAVE", waveFile(avi.b), prefix + "Wave is invalid"},
        {"too short", waveFile({'R', 'I', 'F', 'F'}), prefix + "Wave is invalid"},
        {"data beyond the block", waveFile(Riff(Chunk("fmt ", FmtPcm()) + longData.b)), prefix + "Stream read error"},
        {"colour table on a wave list", [] {
             // ColorTable belongs only to picture lists, so a wave holder rejects it as a missing
             // property.
             Stream s = Holder("TWaveCollectionComponent", "DXWaveList1");
             s.Block("List.ColorTable", ByteVec(1024)).End().End();
             return s.b;
         }(), "Error reading DXWaveList1.List.ColorTable: Property ColorTable does not exist"},
    };
    for (const auto& [what, file, text] : cases)
        EXPECT_EQ(LoadError(file, true), text) << what;
}
