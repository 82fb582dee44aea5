/*
 * Assembles picture-collection and wave-collection files. Each file is a component stream holding
 * one holder object: its class name and empty object name, then its properties, with List written
 * as a collection of items each closed by a zero byte. The finished stream is wrapped by
 * WithResourceHeader. SaveBytes writes any such bytes to disk.
 */
#include "assets/collwriter/collection.h"

#include "assets/collwriter/componentstream.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace collwriter {

namespace {

// Longer names are cut to this many characters before the zero byte.
constexpr size_t kMaxResourceName = 63;
constexpr uint16_t kMemoryFlags = 0x1030;

// 256 entries of four bytes (v, v, v, 0), one per grey level, 1024 bytes in all.
std::vector<uint8_t> GreyColourTable()
{
    std::vector<uint8_t> table;
    table.reserve(1024);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        table.insert(table.end(), {v, v, v, 0});
    }
    return table;
}

void WriteHolderStart(ComponentStream& s, std::string_view className)
{
    s.Signature();
    s.ShortString(className);
    // The empty name still takes its length byte, 0.
    s.ShortString("");                       // the holder has no object name
}

// The holder's property entries end with a zero byte, and so does its empty child list.
void WriteHolderEnd(ComponentStream& s)
{
    s.EndOfList();
    s.EndOfList();
}

void WritePictureItem(ComponentStream& s, const PictureItemDescription& item)
{
    // Properties are written in a fixed order. Picture.Data is left out when the item has no
    // picture data, and TransparentColor may be written as a colour name.
    s.ItemStart();
    s.PropertyName("Name");
    s.StringValue(item.Name);
    s.PropertyName("PatternHeight");
    s.Integer(item.PatternHeight);
    s.PropertyName("PatternWidth");
    s.Integer(item.PatternWidth);
    if (!item.PictureData.empty()) {
        s.PropertyName("Picture.Data");
        s.Binary(item.PictureData);
    }
    s.PropertyName("SkipHeight");
    s.Integer(item.SkipHeight);
    s.PropertyName("SkipWidth");
    s.Integer(item.SkipWidth);
    s.PropertyName("SystemMemory");
    s.Boolean(item.SystemMemory);
    s.PropertyName("Transparent");
    s.Boolean(item.Transparent);
    s.PropertyName("TransparentColor");
    s.Colour(item.TransparentColor);
    // Closes this item's property list.
    s.EndOfList();
}

void WriteWaveItem(ComponentStream& s, const WaveItemDescription& item)
{
    s.ItemStart();
    s.PropertyName("Name");
    s.StringValue(item.Name);
    s.PropertyName("Looped");
    s.Boolean(item.Looped);
    s.PropertyName("MaxPlayingCount");
    s.Integer(item.MaxPlayingCount);
    // With no wave bytes, the Wave.WAVE property is left out.
    if (!item.Wave.empty()) {
        s.PropertyName("Wave.WAVE");
        s.Binary(item.Wave);
    }
    s.EndOfList();
}

} // namespace

std::vector<uint8_t> WithResourceHeader(std::string_view name, const std::vector<uint8_t>& stream)
{
    // For example, "skin" gives $FF, 0A 00, "SKIN", 00, 30 10 and then the stream size as four
    // bytes.
    std::vector<uint8_t> out{0xFF};
    AppendLe16(out, 10);
    for (char c : name.substr(0, kMaxResourceName))
        out.push_back(static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c))));
    out.push_back(0);
    AppendLe16(out, kMemoryFlags);
    AppendLe32(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<uint8_t> PictureCollectionFile(std::string_view resourceName,
                                           const std::vector<PictureItemDescription>& items)
{
    ComponentStream s;
    WriteHolderStart(s, "TPictureCollectionComponent");
    // The colour table is written before List.
    s.PropertyName("List.ColorTable");
    s.Binary(GreyColourTable());
    s.PropertyName("List");
    s.CollectionStart();
    for (const auto& item : items)
        WritePictureItem(s, item);
    // This zero ends the collection; WriteHolderEnd then closes the holder's properties and its
    // empty child list.
    s.EndOfList();
    WriteHolderEnd(s);
    return WithResourceHeader(resourceName, s.Bytes());
}

std::vector<uint8_t> WaveCollectionFile(std::string_view resourceName,
                                        const std::vector<WaveItemDescription>& items)
{
    ComponentStream s;
    WriteHolderStart(s, "TWaveCollectionComponent");
    s.PropertyName("List");
    s.CollectionStart();
    for (const auto& item : items)
        WriteWaveItem(s, item);
    s.EndOfList();
    WriteHolderEnd(s);
    return WithResourceHeader(resourceName, s.Bytes());
}

void SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    std::error_code ec;
    // Folder-creation errors go into ec and are not raised here. If the folder is missing, the
    // write fails and the check below throws.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The check follows close, so a failure to open, write or close the file all end up in this
    // one exception.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace collwriter
