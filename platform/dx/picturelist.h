#pragma once
// A picture list loaded from a picture-collection file: items by number, cut into patterns,
// drawn onto a 400 x 300 surface with their colour key.
#include "platform/rtl/errors.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dx {

struct PictureItem {
    std::string Name;
    int PatternWidth = 0;
    int PatternHeight = 0;
    int SkipWidth = 0;
    int SkipHeight = 0;
    bool SystemMemory = false;
    bool Transparent = true;
    uint32_t TransparentColor = 0;     // $00BBGGRR, or a system colour / clNone / clDefault value
    std::string PictureClass;          // "TBitmap", "TDIB", ... (empty: no picture data)
    QImage Picture;                    // Format_RGB32; null when the item has no picture
    bool IsBitmap() const { return PictureClass == "TBitmap" && !Picture.isNull(); }

    // PatternWidth, PatternHeight, SkipWidth, SkipHeight: what cuts the picture into patterns.
    std::array<int, 4> PatternSettings() const { return {PatternWidth, PatternHeight, SkipWidth, SkipHeight}; }
    int PatternCount() const;
    QRect PatternRect(int pattern) const;   // in picture coordinates; empty for a bad index
};

class PictureList {
public:
    // Empties the list, then reads the file (raises the reader's errors; the items read before
    // an error stay in the list).
    void LoadFromFile(const std::string& path);
    void Clear();

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises rtl::EListError "List index out of bounds (%d)".
    const PictureItem& Items(int index) const;
    PictureItem& Items(int index);
    std::vector<PictureItem>& AllItems() { return items_; }

    // Draws pattern p of item `index` with its top left pixel at (x, y): with the colour key
    // when Transparent, every pixel otherwise; nothing for a pattern outside the item's
    // patterns; clipped at the surface's edges. Raises EListError for a missing item.
    void Draw(QImage& surface, int index, int x, int y, int pattern) const;
    // The same, leaving every pixel outside `within` as it is.
    void DrawWithin(QImage& surface, int index, int x, int y, int pattern, const QRect& within) const;
    // Whether drawing the pattern sets every pixel it covers (no pixel is left out by the colour
    // key), so nothing drawn under it shows. Raises EListError for a missing item.
    bool IsOpaque(int index, int pattern) const;

    // Where drawing pattern p of item `index` at (x, y) would change pixels within `area` (a
    // part of the surface; empty when it draws nothing there), whether it sets every pixel
    // there, and which preparation of the item it draws (a number no other preparation has;
    // 0 for an item changed since it was prepared). Raises EListError for a missing item.
    struct DrawPlace {
        QRect Bounds;
        bool Opaque = false;
        uint64_t Preparation = 0;
    };
    // Inline: the tick asks it for every tile of the frame.
    DrawPlace PlaceOf(int index, int x, int y, int pattern, const QRect& area) const;

    // Prepares the items for drawing (the colour-key masks). Load does it; call again after
    // changing an item by hand (until then such an item is drawn the slow way).
    void Prepare();

    // The list's colour table as the file holds it: 256 entries of blue, green, red, 0; empty
    // when the file has none. Kept, not used.
    const std::vector<uint8_t>& ColorTable() const { return colorTable_; }

private:
    friend class PictureListReader;

    // Pixels of one picture row that the colour key does not leave out: [Begin, End).
    struct OpaqueRun {
        int Begin;
        int End;
    };
    // What Draw needs of one item, made by Prepare from its picture and colour key.
    struct PreparedItem {
        uint64_t Preparation = 0;          // unique to this preparation of the item
        qint64 PictureKey = 0;             // QImage::cacheKey of the picture it was made from
        std::array<int, 4> Settings{};     // PatternWidth, PatternHeight, SkipWidth, SkipHeight
        int Patterns = 0;
        int Columns = 1;
        QSize Cell;                        // a pattern's cell, its size included
        QSize Pattern;
        bool Transparent = false;          // the item's settings it was made from
        uint32_t TransparentColor = 0;
        bool Keyed = false;
        uint32_t KeyRgb = 0;
        std::vector<uint32_t> RowStart;    // height + 1 indices into Runs
        std::vector<OpaqueRun> Runs;
        // Patterns without a pixel of the key colour: drawn row by row as whole copies.
        std::vector<uint8_t> PatternOpaque;
    };
    static void MarkOpaquePatterns(const PictureItem& item, PreparedItem& prepared);
    static PreparedItem PrepareItem(PictureItem& item);
    const PreparedItem* PreparedFor(int index, const PictureItem& item) const;
    static DrawPlace PlaceOfUnprepared(const PictureItem& item, int x, int y, int pattern, const QRect& area);
    static void DrawUnprepared(QImage& surface, const PictureItem& item, int x, int y, int pattern,
                               const QRect& area);

    std::vector<PictureItem> items_;
    std::vector<PreparedItem> prepared_;
    std::vector<uint8_t> colorTable_;
};

// The prepared data, when it still fits the item as it is now.
Q_ALWAYS_INLINE const PictureList::PreparedItem* PictureList::PreparedFor(int index, const PictureItem& item) const
{
    if (static_cast<std::size_t>(index) >= prepared_.size())
        return nullptr;
    const PreparedItem& p = prepared_[static_cast<std::size_t>(index)];
    if (item.PatternSettings() != p.Settings || item.Transparent != p.Transparent || item.TransparentColor != p.TransparentColor)
        return nullptr;
    if (p.PictureKey != item.Picture.cacheKey() || item.Picture.format() != QImage::Format_RGB32)
        return nullptr;
    return &p;
}

Q_ALWAYS_INLINE PictureList::DrawPlace PictureList::PlaceOf(int index, int x, int y, int pattern, const QRect& area) const
{
    if (index < 0 || index >= Count())
        rtl::RaiseListIndexError(index);
    const PictureItem& item = items_[static_cast<std::size_t>(index)];
    const PreparedItem* prepared = PreparedFor(index, item);
    if (!prepared)
        return PlaceOfUnprepared(item, x, y, pattern, area);
    if (pattern < 0 || pattern >= prepared->Patterns)
        return {};
    // `area` lies within the surface; 64 bits, as the pattern's size comes from the file.
    const int64_t left = std::max<int64_t>(area.left(), x);
    const int64_t top = std::max<int64_t>(area.top(), y);
    const int64_t right = std::min<int64_t>(int64_t{area.right()} + 1, int64_t{x} + prepared->Pattern.width());
    const int64_t bottom = std::min<int64_t>(int64_t{area.bottom()} + 1, int64_t{y} + prepared->Pattern.height());
    if (left >= right || top >= bottom)
        return {};
    const bool opaque = !prepared->Keyed || prepared->PatternOpaque[static_cast<std::size_t>(pattern)] != 0;
    return {QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)),
            opaque, prepared->Preparation};
}

} // namespace dx
