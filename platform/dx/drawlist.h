#pragma once
// What one frame draws on the play surface, kept as a list of drawing steps, so that a flip
// puts on the back surface only what differs from the frame shown before it.
//
// A pixel is left as it is when every step that touches it is the same, in the same place of
// the list, as in the frame shown last, and drawing those steps again over their own result
// changes nothing: that holds when one of them sets the pixel whatever lay under it (a fill, an
// opaque picture) or when all of them are colour-keyed copies. Text is blended, so a text step
// must stand on something opaque drawn before it in the same frame; a text step that does not
// is drawn again in every frame.
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dx {

// Rectangle arithmetic for the tick, inline (QRect's own is out of line).
inline QRect Meet(const QRect& a, const QRect& b)
{
    return QRect(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                 QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
}
inline bool Overlap(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}
inline bool Holds(const QRect& outer, const QRect& inner)
{
    return outer.left() <= inner.left() && outer.right() >= inner.right() && outer.top() <= inner.top()
           && outer.bottom() >= inner.bottom();
}
inline QRect Join(const QRect& a, const QRect& b)
{
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

struct DrawStep {
    enum class Kind : uint8_t { Fill, Picture, Text };

    // What the step draws: two steps with equal keys (and, for text, equal bytes) put the same
    // pixels on the surface.
    struct Key {
        const void* source = nullptr;   // Picture: the picture list; Text: the canvas
        uint64_t stamp = 0;             // Picture: the item as prepared (0: changed since); Text: the font
        int32_t index = 0;              // Picture: item and pattern
        int32_t pattern = 0;
        int32_t x = 0;                  // where its top left corner stands
        int32_t y = 0;
        QRgb color = 0;                 // Fill, Text
        Kind kind = Kind::Fill;
        bool clearBrush = true;         // Text
        uint16_t unused = 0;            // no padding: equal keys are equal bytes
        // Byte for byte, which the frame's comparison does for every step.
        bool operator==(const Key& other) const { return std::memcmp(this, &other, sizeof(Key)) == 0; }
    };
    static_assert(std::has_unique_object_representations_v<Key>);

    Key key;
    QRect bounds;                 // the pixels it may change, on the surface; never empty
    bool opaque = false;          // sets every pixel of `bounds`
    bool redrawnAlways = false;   // depends on what lies under it, and nothing opaque covers that
    uint32_t textBegin = 0;       // Text: its bytes in the list's text store
    uint32_t textLength = 0;
};

// Up to kCapacity rectangles that do not overlap; one more that would not fit joins them all
// into their bounding rectangle. Fixed storage: adding never allocates.
class DisjointRects {
public:
    static constexpr int kCapacity = 16;

    void Clear() { count_ = 0; }
    void Add(QRect rect);
    int Count() const { return count_; }
    const QRect* begin() const { return rects_; }
    const QRect* end() const { return rects_ + count_; }

private:
    QRect rects_[kCapacity];
    int count_ = 0;
};

// Where a text step drawn with other bytes, in the same place, font and colour, may change
// pixels: whoever renders the glyphs knows their widths.
class TextChange {
public:
    virtual QRect ChangedPart(const DrawStep& step, std::string_view now, std::string_view shown) = 0;

protected:
    ~TextChange() = default;
};

class DrawList {
public:
    DrawList();

    // Adds a step (one with empty bounds draws nothing and is left out). A text step brings its
    // bytes, and is marked redrawnAlways unless an opaque step of this frame already covers it.
    void Add(const DrawStep& step) { if (!step.bounds.isEmpty()) steps_.push_back(step); }
    // A step made in place, for the caller to fill in; its bounds must not be empty.
    DrawStep& AddInPlace() { return steps_.emplace_back(); }
    void AddText(const DrawStep& step, std::string_view text);
    const std::vector<DrawStep>& Steps() const { return steps_; }
    std::string_view TextOf(const DrawStep& step) const;

    // Whether there is a shown frame to compare this one with; without one everything is drawn
    // anew and the whole surface compared with the screen.
    bool HasShown() const { return hasShown_ && !partial_; }
    // The places where this frame's drawing may differ from the shown frame's: the bounds of
    // every step that differs from the shown step at its place (or has none there), and of
    // every step drawn always. Needs HasShown(). With `text`, a text step that differs from the
    // shown one only in its bytes changes only the part that `text` gives.
    void Changes(DisjointRects& out, TextChange* text = nullptr) const;
    // The frame being drawn is now the one shown; the next frame starts empty. A frame that was
    // partly drawn ahead leaves nothing to compare the next one with.
    void Shown();
    // The frame being drawn never reached the surface: it is dropped, and the next frame has
    // nothing to compare with.
    void Forget();
    // The steps so far are on the surface already (drawn ahead of the flip, since the surface
    // was asked for): they are dropped, and this frame cannot be compared.
    void DropDrawn();

private:
    bool SameStep(const DrawStep& now, const DrawStep& shown) const;
    std::string_view ShownTextOf(const DrawStep& step) const;

    std::vector<DrawStep> steps_;
    std::string text_;
    std::vector<DrawStep> shownSteps_;
    std::string shownText_;
    bool hasShown_ = false;
    bool partial_ = false;   // some of this frame's steps were dropped as drawn
};

} // namespace dx
