#pragma once
// Reader of the picture- and wave-collection files: a resource header, then a component stream
// holding one holder object whose properties are read into a StreamObject of the caller.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dx {

using Bytes = std::span<const uint8_t>;

inline Bytes AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A read position in bytes that are all in memory. Every read is checked against the bytes
// really there; reading past the end raises rtl::EReadError "Stream read error".
class ByteReader {
public:
    explicit ByteReader(Bytes bytes) : bytes_(bytes) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    uint8_t PeekByte() const;
    uint8_t ReadByte();
    int8_t ReadInt8() { return static_cast<int8_t>(ReadByte()); }
    uint16_t ReadUInt16();
    int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
    uint32_t ReadUInt32();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    Bytes ReadBytes(std::size_t count);
    void Skip(std::size_t count) { ReadBytes(count); }

private:
    void Need(std::size_t count) const;

    Bytes bytes_;
    std::size_t pos_ = 0;
};

[[noreturn]] void RaiseReadError(const std::string& message);
[[noreturn]] void RaiseStreamReadError();        // "Stream read error"

// Property names are matched without regard to the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

enum class PropertyKind { None, Integer, Colour, Boolean, String, ByteBlock, Collection, Object };

// A value as the property's kind takes it: Integer and Colour in `Integer` (a colour as its
// 32-bit value), Boolean in `Boolean`, String in `Text` (Windows-1250 bytes), ByteBlock in `Block`.
struct PropertyValue {
    int32_t Integer = 0;
    bool Boolean = false;
    std::string Text;
    Bytes Block;
};

// One object of the stream: the properties it has and where their values go.
class StreamObject {
public:
    virtual ~StreamObject() = default;
    // The kind of the property `name` (any letter case); None when the object has no such property.
    virtual PropertyKind KindOf(std::string_view name) const = 0;
    // Stores a value of an Integer, Colour, Boolean, String or ByteBlock property.
    virtual void Store(std::string_view name, const PropertyValue& value) = 0;
    // The object behind an Object or Collection property, for a dotted path.
    virtual StreamObject& SubObject(std::string_view name);
    // A Collection property whose items are in the file: first it is emptied, then each item
    // of the file is added with its defaults and read into.
    virtual void ClearCollection(std::string_view name);
    virtual StreamObject& AddItem(std::string_view name);
    // The class name shown in error texts of an object without an object name (collection items).
    virtual std::string ClassName() const { return {}; }
};

// The colour of a colour name ("clBlack" ... "clCream", the system colours as $FF000000 + their
// number, clNone, clDefault), any letter case; nothing for an unknown name.
std::optional<int32_t> ColourFromName(std::string_view name);

// Reads a whole collection file's bytes into the holder. Raises rtl::EReadError with the texts
// of the stream errors; what was stored before an error stays stored.
void ReadCollection(Bytes file, StreamObject& holder);

// Opens the file for reading (others may read it meanwhile, not write it), reads it whole and
// closes it. A file that cannot be opened raises rtl::EFOpenError
// "Cannot open file "<path>". <reason>".
std::string ReadCollectionFile(const std::string& path);

} // namespace dx
