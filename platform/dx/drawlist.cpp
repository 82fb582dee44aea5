#include "platform/dx/drawlist.h"

#include <algorithm>

namespace dx {

// ---- Disjoint rectangles ----

// A rectangle that overlaps others swallows them, and the result is tried again, so the set
// never holds two rectangles that share a pixel: a place is drawn once per flip.
void DisjointRects::Add(QRect rect)
{
    if (rect.isEmpty())
        return;
    for (int i = 0; i < count_;) {
        QRect& held = rects_[i];
        if (Holds(held, rect))
            return;
        if (!Overlap(held, rect)) {
            ++i;
            continue;
        }
        rect = Join(rect, held);
        held = rects_[--count_];
        i = 0;
    }
    if (count_ == kCapacity) {
        for (const QRect& held : *this)
            rect = Join(rect, held);
        count_ = 0;
    }
    rects_[count_++] = rect;
}

// ---- The frame's steps ----

namespace {

// Room for a busy frame (the field, the bins, the word and the rest) and its numbers, so a
// steady tick never grows the lists.
constexpr size_t kStepRoom = 512;
constexpr size_t kTextRoom = 1024;

} // namespace

DrawList::DrawList()
{
    steps_.reserve(kStepRoom);
    shownSteps_.reserve(kStepRoom);
    text_.reserve(kTextRoom);
    shownText_.reserve(kTextRoom);
}

void DrawList::AddText(const DrawStep& step, std::string_view text)
{
    if (step.bounds.isEmpty())
        return;
    DrawStep& added = steps_.emplace_back(step);
    added.textBegin = static_cast<uint32_t>(text_.size());
    added.textLength = static_cast<uint32_t>(text.size());
    text_.append(text);
    const auto covers = [&added](const DrawStep& earlier) {
        return earlier.opaque && Holds(earlier.bounds, added.bounds);
    };
    added.redrawnAlways = std::none_of(steps_.rbegin() + 1, steps_.rend(), covers);
}

std::string_view DrawList::TextOf(const DrawStep& step) const
{
    return std::string_view(text_).substr(step.textBegin, step.textLength);
}

inline bool DrawList::SameStep(const DrawStep& now, const DrawStep& shown) const
{
    if (!(now.key == shown.key) || now.bounds != shown.bounds)
        return false;
    // A picture item changed by hand since it was prepared may draw other pixels under the same key.
    if (now.key.kind == DrawStep::Kind::Picture && now.key.stamp == 0)
        return false;
    return now.key.kind != DrawStep::Kind::Text
           || TextOf(now) == ShownTextOf(shown);
}

std::string_view DrawList::ShownTextOf(const DrawStep& step) const
{
    return std::string_view(shownText_).substr(step.textBegin, step.textLength);
}

// Text that stands on something opaque of its frame is drawn anew over that, so where its
// glyphs did not change its pixels stay as they are.
void DrawList::Changes(DisjointRects& out, TextChange* text) const
{
    out.Clear();
    const size_t common = std::min(steps_.size(), shownSteps_.size());
    for (size_t i = 0; i < common; ++i) {
        const DrawStep& now = steps_[i];
        const DrawStep& shown = shownSteps_[i];
        if (SameStep(now, shown)) {
            if (now.redrawnAlways)
                out.Add(now.bounds);
            continue;
        }
        if (text && now.key.kind == DrawStep::Kind::Text && !now.redrawnAlways && now.key == shown.key
            && now.bounds == shown.bounds) {
            out.Add(text->ChangedPart(now, TextOf(now), ShownTextOf(shown)));
            continue;
        }
        out.Add(now.bounds);
        out.Add(shown.bounds);
    }
    for (size_t i = common; i < steps_.size(); ++i)
        out.Add(steps_[i].bounds);
    for (size_t i = common; i < shownSteps_.size(); ++i)
        out.Add(shownSteps_[i].bounds);
}

void DrawList::Shown()
{
    if (partial_) {
        Forget();
        return;
    }
    std::swap(steps_, shownSteps_);
    std::swap(text_, shownText_);
    steps_.clear();
    text_.clear();
    hasShown_ = true;
}

void DrawList::Forget()
{
    steps_.clear();
    text_.clear();
    hasShown_ = false;
    partial_ = false;
}

void DrawList::DropDrawn()
{
    steps_.clear();
    text_.clear();
    partial_ = true;
}

} // namespace dx
