/*
 * Reads a picture-collection file into PictureItems through nested stream objects (the holder, its
 * List collection with the colour table, one reused item object and its picture-data object),
 * decoding each item's bitmap data into an image. Prepare then turns each item into a
 * PreparedItem: the picture converted to RGB32, its pattern grid and, for a colour-keyed item,
 * per-row runs of pixels that are not the key colour plus a per-pattern opaque flag. Drawing finds
 * the prepared data through PreparedFor and copies whole rows for opaque patterns or only the runs
 * otherwise. An item whose picture, pattern settings or key have changed since Prepare is drawn
 * pixel by pixel instead. LoadFromFile calls Prepare whether or not reading throws.
 */
#include "platform/dx/picturelist.h"

#include "platform/dx/bmp.h"
#include "platform/dx/collectionreader.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>

namespace dx {

// ---- patterns -------------------------------------------------------------------------------

namespace {

// The cells a picture is cut into. 64-bit sums: the sizes and skips come from the file.
struct PatternGrid {
    int64_t Width = 0;
    int64_t Height = 0;
    int64_t CellWidth = 0;
    int64_t CellHeight = 0;
    int64_t Columns = 0;
    int64_t Rows = 0;
};

PatternGrid GridOf(const PictureItem& item)
{
    PatternGrid g;
    const int64_t w = item.Picture.width();
    const int64_t h = item.Picture.height();
    g.Width = item.PatternWidth > 0 ? item.PatternWidth : w;
    g.Height = item.PatternHeight > 0 ? item.PatternHeight : h;
    // A pattern size of zero or less means the whole picture, and a pattern as large as the
    // picture is one pattern with the skips ignored.
    if (g.Width == w && g.Height == h) {
        g.CellWidth = w;
        g.CellHeight = h;
        g.Columns = g.Rows = 1;
        return g;
    }
    // Each cell is a pattern plus the gap after it. The last column and row need no gap, so the
    // skip is added back to the picture size before dividing. Example: a picture 100 wide with
    // pattern 30 and skip 5 gives cells 35 wide and (100 + 5) / 35 = 3 columns, at x = 0, 35 and
    // 70.
    g.CellWidth = g.Width + item.SkipWidth;
    g.CellHeight = g.Height + item.SkipHeight;
    // A cell of zero or negative size leaves Columns and Rows at 0, so the item has no patterns. A
    // negative quotient from a negative skip is clamped to 0.
    if (g.CellWidth > 0 && g.CellHeight > 0) {
        g.Columns = std::max<int64_t>(0, (w + item.SkipWidth) / g.CellWidth);
        g.Rows = std::max<int64_t>(0, (h + item.SkipHeight) / g.CellHeight);
    }
    return g;
}

} // namespace

int PictureItem::PatternCount() const
{
    // A null picture has no patterns, whatever the settings say.
    if (Picture.isNull())
        return 0;
    const PatternGrid g = GridOf(*this);
    return static_cast<int>(g.Columns * g.Rows);
}

QRect PictureItem::PatternRect(int pattern) const
{
    if (pattern < 0 || pattern >= PatternCount())
        return QRect();
    const PatternGrid g = GridOf(*this);
    // Patterns are numbered left to right, then row by row. Columns is nonzero here, because
    // pattern < PatternCount needs Columns * Rows > 0. Example with 3 columns and 35-wide cells:
    // pattern 4 is column 1, row 1, so its rect starts at x = 35.
    const int64_t column = pattern % g.Columns;
    const int64_t row = pattern / g.Columns;
    return QRect(static_cast<int>(column * g.CellWidth), static_cast<int>(row * g.CellHeight),
                 static_cast<int>(g.Width), static_cast<int>(g.Height));
}

// ---- colour keys ----------------------------------------------------------------------------

namespace {

// The key value for which KeyRgbOf gives no colour, so no pixel is left out.
constexpr uint32_t ColourNone = 0x1FFFFFFF;
// The key value that KeyRgbOf maps to black.
constexpr uint32_t ColourDefault = 0x20000000;

// Without a window system of that kind, the system colours are those of the classic Windows
// scheme that the skins were drawn against ($00BBGGRR, by number; 25 has no colour).
constexpr std::array<uint32_t, 31> ClassicSystemColours{
    0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000,
    0xE1FFFF, 0x000000, 0x800000, 0xD08410, 0xB5B5B5, 0x800000, 0xC0C0C0,
};

// Swaps the low byte and the third byte into Qt's red-green-blue order. The mask drops the alpha
// that qRgb sets, so the result can be compared with a pixel masked by 0xFFFFFF. Example: 0x0000FF
// becomes 0xFF0000.
QRgb RgbOfColourRef(uint32_t bgr)
{
    return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF)) & 0xFFFFFF;
}

// The RGB value that the colour key leaves out; nothing when the key matches no pixel (clNone).
std::optional<QRgb> KeyRgbOf(uint32_t colour)
{
    if (colour == ColourNone)
        return std::nullopt;
    if (colour == ColourDefault)
        return RgbOfColourRef(0);
    // A top byte of all ones marks a system colour: the low bits index the table, and an index
    // past its end gives black.
    if ((colour & 0xFF000000u) == 0xFF000000u) {
        const uint32_t number = colour & 0x00FFFFFFu;
        return RgbOfColourRef(number < ClassicSystemColours.size() ? ClassicSystemColours[number] : 0);
    }
    // Any other value is read as $00BBGGRR, and its high byte is dropped.
    return RgbOfColourRef(colour & 0x00FFFFFFu);
}

} // namespace

// ---- the picture data of an item ------------------------------------------------------------

namespace {

// A class name, then that class's data up to the end of the block.
void ReadPictureData(Bytes block, PictureItem& item)
{
    // Cleared first, so an empty block or an unknown class never leaves the previous picture in
    // place.
    item.PictureClass.clear();
    item.Picture = QImage();
    if (block.empty())
        return;
    ByteReader in(block);
    // The class name is preceded by its length in one byte.
    const Bytes name = in.ReadBytes(in.ReadByte());
    item.PictureClass.assign(name.begin(), name.end());
    const Bytes data = in.ReadBytes(in.Remaining());
    if (item.PictureClass == "TBitmap") {
        // TBitmap data is a 32-bit length followed by a BMP file of that length. A zero length
        // leaves the picture null.
        ByteReader bitmap(data);
        const Bytes file = bitmap.ReadBytes(bitmap.ReadUInt32());
        if (!file.empty())
            item.Picture = DecodeBmpFile(file);
    } else if (item.PictureClass == "TDIB") {
        // TDIB data has no length prefix: the rest of the block is the packed DIB.
        item.Picture = DecodePackedDib(data);
    }
    // Icons and metafiles are never drawn by the game; they, and any other class, leave the
    // item without a picture.
}

} // namespace

// ---- reading a file into the list -----------------------------------------------------------

namespace {

// The sub-object for an item's Picture property. Only its Data byte block is accepted, and it is
// decoded straight into the attached item, so Item must be set (by Attach) before the reader
// stores into it.
class PictureDataObject : public StreamObject {
public:
    PictureItem* Item = nullptr;
    PropertyKind KindOf(std::string_view name) const override
    {
        return SameText(name, "Data") ? PropertyKind::ByteBlock : PropertyKind::None;
    }
    void Store(std::string_view, const PropertyValue& value) override
    {
        ReadPictureData(value.Block, *Item);
    }
};

// One instance serves every item of the list. Attach points it and its picture sub-object at the
// item just appended, so a property is always stored into the newest item.
class PictureItemObject : public StreamObject {
public:
    void Attach(PictureItem& item)
    {
        item_ = &item;
        picture_.Item = &item;
    }
    std::string ClassName() const override { return "TPictureCollectionItem"; }

    PropertyKind KindOf(std::string_view name) const override
    {
        if (SameText(name, "Name"))
            return PropertyKind::String;
        if (IntegerField(name))
            return PropertyKind::Integer;
        if (SameText(name, "SystemMemory") || SameText(name, "Transparent"))
            return PropertyKind::Boolean;
        if (SameText(name, "TransparentColor"))
            return PropertyKind::Colour;
        if (SameText(name, "Picture"))
            return PropertyKind::Object;
        return PropertyKind::None;
    }
    // Picture is the only property given the Object kind, so every name gets picture_.
    StreamObject& SubObject(std::string_view) override { return picture_; }
    // The last branch catches every name not matched above. Among the names KindOf gives a kind,
    // only TransparentColor is left for it. Its colour arrives as an integer and is kept as that
    // bit pattern.
    void Store(std::string_view name, const PropertyValue& value) override
    {
        if (SameText(name, "Name"))
            item_->Name = value.Text;
        else if (int PictureItem::*field = IntegerField(name))
            item_->*field = value.Integer;
        else if (SameText(name, "SystemMemory"))
            item_->SystemMemory = value.Boolean;
        else if (SameText(name, "Transparent"))
            item_->Transparent = value.Boolean;
        else
            item_->TransparentColor = static_cast<uint32_t>(value.Integer);
    }

private:
    // Used by both KindOf and Store, so the names read as integers are exactly the ones written to
    // a member. Null for any other name.
    static int PictureItem::*IntegerField(std::string_view name)
    {
        if (SameText(name, "PatternWidth"))
            return &PictureItem::PatternWidth;
        if (SameText(name, "PatternHeight"))
            return &PictureItem::PatternHeight;
        if (SameText(name, "SkipWidth"))
            return &PictureItem::SkipWidth;
        if (SameText(name, "SkipHeight"))
            return &PictureItem::SkipHeight;
        return nullptr;
    }

    PictureItem* item_ = nullptr;
    PictureDataObject picture_;
};

// 256 entries of four bytes each.
constexpr std::size_t ColorTableSize = 1024;

} // namespace

// The holder and its collection `List` (which also carries the colour table).
class PictureListReader : public StreamObject {
public:
    // The root object of the file. Only List is read, and its items are appended to the list's
    // vector.
    explicit PictureListReader(PictureList& list) : list_(list), collection_(list) {}

    PropertyKind KindOf(std::string_view name) const override
    {
        return SameText(name, "List") ? PropertyKind::Collection : PropertyKind::None;
    }
    void Store(std::string_view, const PropertyValue&) override {}
    StreamObject& SubObject(std::string_view) override { return collection_; }
    // The reader empties the collection before adding items, so any earlier items are dropped.
    void ClearCollection(std::string_view) override { list_.items_.clear(); }
    StreamObject& AddItem(std::string_view) override
    {
        // emplace_back may move earlier items. Only the newest element's address is handed to
        // item_, and it is taken after the append.
        item_.Attach(list_.items_.emplace_back());
        return item_;
    }

private:
    class Collection : public StreamObject {
    public:
        explicit Collection(PictureList& list) : list_(list) {}
        PropertyKind KindOf(std::string_view name) const override
        {
            return SameText(name, "ColorTable") ? PropertyKind::ByteBlock : PropertyKind::None;
        }
        void Store(std::string_view, const PropertyValue& value) override
        {
            // A block shorter than 1024 bytes is a read error. A longer one keeps only its first
            // 1024 bytes.
            if (value.Block.size() < ColorTableSize)
                RaiseStreamReadError();
            list_.colorTable_.assign(value.Block.begin(), value.Block.begin() + ColorTableSize);
        }

    private:
        PictureList& list_;
    };

    PictureList& list_;
    Collection collection_;
    PictureItemObject item_;
};

void PictureList::Clear()
{
    items_.clear();
    prepared_.clear();
    colorTable_.clear();
}

// The items read before an error stay, prepared for drawing like a whole load's.
void PictureList::LoadFromFile(const std::string& path)
{
    // The file is read before Clear, so if ReadCollectionFile raises, the list keeps its old
    // contents.
    const std::string file = ReadCollectionFile(path);
    Clear();
    PictureListReader reader(*this);
    try {
        ReadCollection(AsBytes(file), reader);
    } catch (...) {
        // The partly read list is prepared before the error goes on, so prepared_ lines up with
        // items_. Without this, every item read would be drawn the slow way.
        Prepare();
        throw;
    }
    Prepare();
}

const PictureItem& PictureList::Items(int index) const
{
    // Both overloads check the index the same way before indexing the vector.
    if (index < 0 || index >= Count())
        rtl::RaiseListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

PictureItem& PictureList::Items(int index)
{
    if (index < 0 || index >= Count())
        rtl::RaiseListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

// ---- drawing --------------------------------------------------------------------------------

PictureList::PreparedItem PictureList::PrepareItem(PictureItem& item)
{
    // Counts every preparation of every list, so a number never comes back.
    static std::atomic<uint64_t> preparations{0};
    // The number is taken before any early return, so even an item without a picture gets one of
    // its own. The counter is atomic, so concurrent preparations still get distinct numbers.
    PreparedItem prepared;
    prepared.Preparation = ++preparations;
    if (item.Picture.isNull())
        return prepared;
    // The picture is converted in place, so the cacheKey recorded below belongs to the RGB32
    // image. PreparedFor checks both the key and the format.
    if (item.Picture.format() != QImage::Format_RGB32)
        item.Picture = item.Picture.convertToFormat(QImage::Format_RGB32);
    prepared.PictureKey = item.Picture.cacheKey();
    prepared.Settings = item.PatternSettings();
    const PatternGrid grid = GridOf(item);
    prepared.Patterns = item.PatternCount();
    // At least 1, so the modulo in DrawWithin never divides by zero. With no columns, Patterns is
    // 0 and no pattern gets that far.
    prepared.Columns = static_cast<int>(std::max<int64_t>(1, grid.Columns));
    prepared.Cell = QSize(static_cast<int>(std::min<int64_t>(grid.CellWidth, INT32_MAX)),
                          static_cast<int>(std::min<int64_t>(grid.CellHeight, INT32_MAX)));
    prepared.Pattern = QSize(static_cast<int>(grid.Width), static_cast<int>(grid.Height));
    prepared.Transparent = item.Transparent;
    prepared.TransparentColor = item.TransparentColor;
    const std::optional<QRgb> key = KeyRgbOf(item.TransparentColor);
    // An unkeyed item keeps no runs: every pattern of it is drawn as whole rows.
    prepared.Keyed = item.Transparent && key.has_value();
    if (!prepared.Keyed)
        return prepared;
    prepared.KeyRgb = *key;
    const int w = item.Picture.width();
    const int h = item.Picture.height();
    prepared.RowStart.reserve(static_cast<std::size_t>(h) + 1);
    // For each row, key pixels are skipped, then the following non-key pixels form a run. Row y's
    // runs are Runs[RowStart[y] .. RowStart[y + 1]). Example: a row K A A K B, where K is the key
    // colour, gives runs {1,3} and {4,5}.
    for (int y = 0; y < h; ++y) {
        prepared.RowStart.push_back(static_cast<uint32_t>(prepared.Runs.size()));
        const QRgb* row = reinterpret_cast<const QRgb*>(item.Picture.constScanLine(y));
        for (int x = 0; x < w;) {
            while (x < w && (row[x] & 0xFFFFFF) == prepared.KeyRgb)
                ++x;
            const int begin = x;
            while (x < w && (row[x] & 0xFFFFFF) != prepared.KeyRgb)
                ++x;
            if (x > begin)
                prepared.Runs.push_back({begin, x});
        }
    }
    // The final entry closes the last row's range, giving height + 1 entries.
    prepared.RowStart.push_back(static_cast<uint32_t>(prepared.Runs.size()));
    MarkOpaquePatterns(item, prepared);
    return prepared;
}

// A pattern is opaque when each of its rows lies inside one run of the picture's row.
void PictureList::MarkOpaquePatterns(const PictureItem& item, PreparedItem& prepared)
{
    // upper_bound with value < End finds the first run ending after the pattern's left column. The
    // pattern row is covered only if that run starts at or before the left column and ends past
    // the inclusive right column. Example: runs {1,3},{4,5}; columns 1..2 are covered by {1,3},
    // but columns 2..4 are not, because 3 > 4 fails. A pattern with no rows stays opaque.
    prepared.PatternOpaque.assign(static_cast<std::size_t>(prepared.Patterns), 0);
    for (int p = 0; p < prepared.Patterns; ++p) {
        const QRect r = item.PatternRect(p);
        bool opaque = true;
        for (int y = r.top(); opaque && y <= r.bottom(); ++y) {
            const OpaqueRun* first = prepared.Runs.data() + prepared.RowStart[static_cast<std::size_t>(y)];
            const OpaqueRun* last = prepared.Runs.data() + prepared.RowStart[static_cast<std::size_t>(y) + 1];
            const OpaqueRun* run = std::upper_bound(first, last, r.left(),
                [](int value, const OpaqueRun& run) { return value < run.End; });
            opaque = run != last && run->Begin <= r.left() && run->End > r.right();
        }
        prepared.PatternOpaque[static_cast<std::size_t>(p)] = opaque;
    }
}

void PictureList::Prepare()
{
    // Rebuilt one entry per item in item order, so prepared_[i] belongs to items_[i].
    prepared_.clear();
    prepared_.reserve(items_.size());
    for (PictureItem& item : items_)
        prepared_.push_back(PrepareItem(item));
}

namespace {

// The part of a pattern that lands on the surface: source and destination corners and size.
struct Clip {
    int SrcX, SrcY, DstX, DstY, Width, Height;
};

// `area` lies within the surface.
std::optional<Clip> ClipToArea(const QRect& pattern, int x, int y, const QRect& area)
{
    // Offsets are taken inside the pattern, and the 64-bit arithmetic keeps a far-off x or y from
    // overflowing. Example: a pattern 32 wide drawn at x = -10 on a 400-wide area gives left 10
    // and right min(32, 410) = 32: 22 pixels, taken from source column pattern.x + 10 and placed
    // at column 0.
    const int64_t left = std::max<int64_t>(0, int64_t{area.left()} - x);
    const int64_t top = std::max<int64_t>(0, int64_t{area.top()} - y);
    const int64_t right = std::min<int64_t>(pattern.width(), int64_t{area.right()} + 1 - x);
    const int64_t bottom = std::min<int64_t>(pattern.height(), int64_t{area.bottom()} + 1 - y);
    if (left >= right || top >= bottom)
        return std::nullopt;
    return Clip{pattern.x() + static_cast<int>(left), pattern.y() + static_cast<int>(top),
                static_cast<int>(x + left), static_cast<int>(y + top),
                static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

// A tile's row is a few dozen bytes: copied in fixed-size pieces the compiler inlines, it
// costs less than a call of memcpy.
inline void CopyPixels(uint8_t* dst, const uint8_t* src, std::size_t bytes)
{
    // Byte counts are whole pixels, so multiples of 4. After the 16- and 8-byte pieces fewer than
    // 8 bytes remain, and the one 4-byte copy finishes them. Example: 44 bytes are copied as 16,
    // 16, 8 and 4.
    if (bytes > 128) {
        std::memcpy(dst, src, bytes);
        return;
    }
    for (; bytes >= 16; bytes -= 16, dst += 16, src += 16)
        std::memcpy(dst, src, 16);
    if (bytes >= 8) {
        std::memcpy(dst, src, 8);
        bytes -= 8, dst += 8, src += 8;
    }
    if (bytes >= 4)
        std::memcpy(dst, src, 4);
}

// Every pixel of the clipped pattern, a row at a time; a picture as wide as the surface that
// covers whole rows of it (the background) is one copy.
void CopyOpaque(QImage& surface, const QImage& picture, const Clip& clip)
{
    const qsizetype stride = surface.bytesPerLine();
    const qsizetype srcStride = picture.bytesPerLine();
    uint8_t* dst = surface.bits() + clip.DstY * stride;
    const uint8_t* src = picture.constBits() + clip.SrcY * srcStride;
    const std::size_t rowBytes = static_cast<std::size_t>(clip.Width) * 4;
    // When both images share a stride and the clip spans whole rows from column 0, the rows are
    // contiguous in both, so a single copy covers them.
    if (clip.SrcX == 0 && clip.DstX == 0 && srcStride == stride
        && rowBytes == static_cast<std::size_t>(stride)) {
        std::memcpy(dst, src, rowBytes * static_cast<std::size_t>(clip.Height));
        return;
    }
    dst += clip.DstX * 4;
    src += clip.SrcX * 4;
    for (int row = 0; row < clip.Height; ++row) {
        CopyPixels(dst, src, rowBytes);
        dst += stride;
        src += srcStride;
    }
}

} // namespace

// The item as it is now, pixel by pixel: for an item changed by hand since Prepare.
void PictureList::DrawUnprepared(QImage& surface, const PictureItem& item, int x, int y,
                                 int pattern, const QRect& area)
{
    // A bad pattern gives an empty rect, which ClipToArea rejects. pixel() reads any format, and
    // alpha is forced to opaque when the pixel is written.
    const std::optional<Clip> clip = ClipToArea(item.PatternRect(pattern), x, y, area);
    if (!clip)
        return;
    const std::optional<QRgb> key = KeyRgbOf(item.TransparentColor);
    const bool keyed = item.Transparent && key.has_value();
    for (int row = 0; row < clip->Height; ++row) {
        auto* dst = reinterpret_cast<QRgb*>(surface.scanLine(clip->DstY + row)) + clip->DstX;
        for (int col = 0; col < clip->Width; ++col) {
            const QRgb p = item.Picture.pixel(clip->SrcX + col, clip->SrcY + row);
            if (!keyed || (p & 0xFFFFFF) != *key)
                dst[col] = p | 0xFF000000u;
        }
    }
}

void PictureList::Draw(QImage& surface, int index, int x, int y, int pattern) const
{
    // The whole surface is the limit, so drawing is clipped only at its edges.
    DrawWithin(surface, index, x, y, pattern, surface.rect());
}

bool PictureList::IsOpaque(int index, int pattern) const
{
    // Items raises for a missing item. An item changed since Prepare counts as not opaque.
    const PreparedItem* prepared = PreparedFor(index, Items(index));
    if (!prepared || pattern < 0 || pattern >= prepared->Patterns)
        return false;
    return !prepared->Keyed || prepared->PatternOpaque[static_cast<std::size_t>(pattern)];
}

// The item as it is now, for one changed by hand since Prepare: never opaque, as its pixels
// are not looked at.
PictureList::DrawPlace PictureList::PlaceOfUnprepared(const PictureItem& item, int x, int y, int pattern,
                                                      const QRect& area)
{
    // A null picture gives an empty rect, so the result is an empty place.
    const QRect source = item.Picture.isNull() ? QRect() : item.PatternRect(pattern);   // only its size counts
    const std::optional<Clip> clip = ClipToArea(source, x, y, area);
    if (!clip)
        return {};
    return {QRect(clip->DstX, clip->DstY, clip->Width, clip->Height), false, 0};
}

void PictureList::DrawWithin(QImage& surface, int index, int x, int y, int pattern,
                             const QRect& within) const
{
    const PictureItem& item = Items(index);
    // Only 32-bit surfaces are drawn on. Any other surface is left unchanged, without an error.
    if (surface.depth() != 32)
        return;
    // Intersected first, so ClipToArea's assumption that the area lies within the surface holds.
    const QRect area = within & surface.rect();
    const PreparedItem* prepared = PreparedFor(index, item);
    if (!prepared) {
        DrawUnprepared(surface, item, x, y, pattern, area);
        return;
    }
    if (pattern < 0 || pattern >= prepared->Patterns)
        return;
    // The source is built from the prepared grid instead of calling PatternRect. While PreparedFor
    // accepts the item, both give the same rect.
    const QRect source(pattern % prepared->Columns * prepared->Cell.width(),
                       pattern / prepared->Columns * prepared->Cell.height(),
                       prepared->Pattern.width(), prepared->Pattern.height());
    const std::optional<Clip> clip = ClipToArea(source, x, y, area);
    if (!clip)
        return;
    if (!prepared->Keyed || prepared->PatternOpaque[static_cast<std::size_t>(pattern)]) {
        CopyOpaque(surface, item.Picture, *clip);
        return;
    }
    uint8_t* dstBits = surface.bits();
    const qsizetype dstStride = surface.bytesPerLine();
    const uint8_t* srcBits = item.Picture.constBits();
    const qsizetype srcStride = item.Picture.bytesPerLine();
    const int from = clip->SrcX;
    const int to = clip->SrcX + clip->Width;
    // For each row, the first run ending after the clip's left edge is found, and each run's part
    // within [from, to) is copied to dst at offset b - from. Example: from 10, to 30, with runs
    // {5,12} and {20,40}: columns 10..12 go to 0..2 and columns 20..30 go to 10..20.
    for (int row = 0; row < clip->Height; ++row) {
        const int sy = clip->SrcY + row;
        const auto* src = reinterpret_cast<const QRgb*>(srcBits + sy * srcStride);
        auto* dst = reinterpret_cast<QRgb*>(dstBits + (clip->DstY + row) * dstStride) + clip->DstX;
        const OpaqueRun* first = prepared->Runs.data() + prepared->RowStart[static_cast<std::size_t>(sy)];
        const OpaqueRun* last = prepared->Runs.data() + prepared->RowStart[static_cast<std::size_t>(sy) + 1];
        const OpaqueRun* run = std::upper_bound(first, last, from,
            [](int value, const OpaqueRun& r) { return value < r.End; });
        for (; run != last && run->Begin < to; ++run) {
            const int b = std::max(run->Begin, from);
            const int e = std::min(run->End, to);
            CopyPixels(reinterpret_cast<uint8_t*>(dst + (b - from)), reinterpret_cast<const uint8_t*>(src + b), static_cast<std::size_t>(e - b) * 4);
        }
    }
}

} // namespace dx
