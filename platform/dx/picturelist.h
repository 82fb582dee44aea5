#pragma once
// A picture list loaded from a picture-collection file: items by number, cut into patterns,
// drawn onto a 400 x 300 surface with their colour key.
#include <QImage>
#include <QRect>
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

    // Prepares the items for drawing (the colour-key masks). Load does it; call again after
    // changing an item by hand.
    void Prepare();

private:
    std::vector<PictureItem> items_;
    // (further private drawing data is the implementation's own)
};

} // namespace dx
