/*
 * Reads a wave-collection file into WaveItem records and hands them to a WaveOutput. LoadFromFile
 * drives ReadCollection with a WaveListReader: every new collection item is appended to the vector
 * and one reused WaveItemObject is pointed at it, whose "Wave" property leads to a WaveDataObject
 * that parses the RIFF block with ReadWaveData. Loading, TakeItems and SetOutput each call Prepare
 * on the output afterwards, and Play passes on only items with a format and samples.
 */
#include "platform/dx/wavelist.h"

#include "platform/dx/collectionreader.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dx {

// ---- the RIFF WAVE data of an item ----------------------------------------------------------

namespace {

[[noreturn]] void RaiseWaveInvalid() { RaiseReadError("Wave is invalid"); }

// True when all four bytes are printable ASCII; used to guess whether an odd chunk's pad byte was
// left out.
bool IsChunkId(Bytes id)
{
    for (const uint8_t c : id)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

void ReadFormat(Bytes chunk, WaveItem& item)
{
    // WAVEFORMATEX of the chunk's size; fields the chunk does not reach stay 0.
    uint8_t fields[16] = {};
    // At most 16 bytes are copied into the zeroed buffer: a 14-byte chunk reads BitsPerSample as
    // 0, and bytes past 16 are ignored.
    std::memcpy(fields, chunk.data(), std::min<std::size_t>(chunk.size(), sizeof fields));
    ByteReader in(Bytes(fields, sizeof fields));
    item.Format.FormatTag = in.ReadUInt16();
    item.Format.Channels = in.ReadUInt16();
    item.Format.SamplesPerSec = in.ReadUInt32();
    item.Format.AvgBytesPerSec = in.ReadUInt32();
    item.Format.BlockAlign = in.ReadUInt16();
    item.Format.BitsPerSample = in.ReadUInt16();
    item.HasFormat = true;
}

// "RIFF", a size (not used), "WAVE", then chunks up to the end of the block. RIFF pads a chunk
// of odd size with one byte; writers that leave the pad out are read as well.
void ReadWaveData(Bytes block, WaveItem& item)
{
    // Reset first, so an invalid block keeps nothing from a wave stored before.
    item.Riff.clear();
    item.HasFormat = false;
    item.Format = WaveFormat{};
    item.Samples.clear();
    if (block.size() < 12 || std::memcmp(block.data(), "RIFF", 4) != 0
        || std::memcmp(block.data() + 8, "WAVE", 4) != 0)
        RaiseWaveInvalid();
    item.Riff.assign(block.begin(), block.end());
    const Bytes chunks = block.subspan(12);
    std::size_t pos = 0;
    bool haveData = false;
    // Runs while a whole 8-byte chunk header remains; fewer trailing bytes are ignored.
    while (chunks.size() - pos >= 8) {
        ByteReader head(chunks.subspan(pos, 8));
        const Bytes id = head.ReadBytes(4);
        const uint32_t size = head.ReadUInt32();
        pos += 8;
        const bool fmt = std::memcmp(id.data(), "fmt ", 4) == 0;
        const bool data = std::memcmp(id.data(), "data", 4) == 0;
        // Compared against the bytes remaining, so no sum of position and size can overflow. A
        // cut-short fmt or data chunk raises; the format or samples read before it stay.
        if (size > chunks.size() - pos) {
            if (fmt || data)
                RaiseStreamReadError();
            return; // an unknown chunk cut short ends the list
        }
        const Bytes chunk = chunks.subspan(pos, size);
        pos += size;
        // Only the first fmt and the first data chunk count; later ones are skipped.
        if (fmt && !item.HasFormat)
            ReadFormat(chunk, item);
        else if (data && !haveData) {
            item.Samples.assign(chunk.begin(), chunk.end());
            haveData = true;
        }
        // An odd-sized chunk skips one pad byte unless the next four bytes already read as a chunk
        // id. With a 3-byte chunk followed by "data" no byte is skipped; followed by a zero and
        // then "data", the zero is skipped.
        const bool unpadded = chunks.size() - pos >= 4 && IsChunkId(chunks.subspan(pos, 4));
        if ((size & 1) && pos < chunks.size() && !unpadded)
            ++pos;
    }
}

} // namespace

// ---- reading a file into the list -----------------------------------------------------------

namespace {

class WaveDataObject : public StreamObject {
public:
    // Set by WaveItemObject::Attach before any store.
    WaveItem* Item = nullptr;
    PropertyKind KindOf(std::string_view name) const override
    {
        return SameText(name, "WAVE") ? PropertyKind::ByteBlock : PropertyKind::None;
    }
    // Only the WAVE property reaches here, since KindOf gives every other name None.
    void Store(std::string_view, const PropertyValue& value) override
    {
        ReadWaveData(value.Block, *Item);
    }
};

class WaveItemObject : public StreamObject {
public:
    // One object serves every item in turn, so this re-points both it and its wave sub-object.
    void Attach(WaveItem& item)
    {
        item_ = &item;
        wave_.Item = &item;
    }
    std::string ClassName() const override { return "TWaveCollectionItem"; }

    PropertyKind KindOf(std::string_view name) const override
    {
        if (SameText(name, "Name"))
            return PropertyKind::String;
        if (SameText(name, "Looped"))
            return PropertyKind::Boolean;
        if (SameText(name, "MaxPlayingCount"))
            return PropertyKind::Integer;
        if (SameText(name, "Wave"))
            return PropertyKind::Object;
        return PropertyKind::None;
    }
    // Wave is the only property of object kind.
    StreamObject& SubObject(std::string_view) override { return wave_; }
    void Store(std::string_view name, const PropertyValue& value) override
    {
        if (SameText(name, "Name"))
            item_->Name = value.Text;
        else if (SameText(name, "Looped"))
            item_->Looped = value.Boolean;
        else
            item_->MaxPlayingCount = std::max(0, value.Integer);
    }

private:
    WaveItem* item_ = nullptr;
    WaveDataObject wave_;
};

class WaveListReader : public StreamObject {
public:
    explicit WaveListReader(std::vector<WaveItem>& items) : items_(items) {}

    PropertyKind KindOf(std::string_view name) const override
    {
        return SameText(name, "List") ? PropertyKind::Collection : PropertyKind::None;
    }
    void Store(std::string_view, const PropertyValue&) override {}
    StreamObject& SubObject(std::string_view) override { return collection_; }
    void ClearCollection(std::string_view) override { items_.clear(); }
    StreamObject& AddItem(std::string_view) override
    {
        // emplace_back may move the earlier items, but only the new one is pointed to, and it
        // stays in place until the next AddItem.
        item_.Attach(items_.emplace_back());
        return item_;
    }

private:
    // The wave collection has no properties of its own.
    class Collection : public StreamObject {
    public:
        PropertyKind KindOf(std::string_view) const override { return PropertyKind::None; }
        void Store(std::string_view, const PropertyValue&) override {}
    };

    std::vector<WaveItem>& items_;
    Collection collection_;
    WaveItemObject item_;
};

} // namespace

void WaveList::Clear() { items_.clear(); }

// The items read before an error stay, and are made playable like a whole load's.
void WaveList::LoadFromFile(const std::string& path)
{
    // Read before Clear, so if reading the file raises, the current items stay.
    const std::string file = ReadCollectionFile(path);
    Clear();
    WaveListReader reader(items_);
    try {
        ReadCollection(AsBytes(file), reader);
    } catch (...) {
        if (output_)
            output_->Prepare(items_);
        throw;
    }
    if (output_)
        output_->Prepare(items_);
}

void WaveList::TakeItems(WaveList&& loaded)
{
    items_ = std::move(loaded.items_);
    // A moved-from vector is left valid but unspecified; clearing makes `loaded` empty.
    loaded.items_.clear();
    if (output_)
        output_->Prepare(items_);
}

const WaveItem& WaveList::Items(int index) const
{
    // With 3 items, index 3 raises "List index out of bounds (3)".
    if (index < 0 || index >= Count())
        rtl::RaiseListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

void WaveList::SetOutput(WaveOutput* output)
{
    // Not owned: the output must outlive its use here or be reset with null.
    output_ = output;
    if (output_)
        output_->Prepare(items_);
}

// An item without a format or samples has nothing to play.
void WaveList::Play(int index)
{
    const WaveItem& item = Items(index);
    // The index is checked before the output, so a bad index raises even while no output is set.
    if (output_ && item.Playable())
        output_->Play(index);
}

} // namespace dx
