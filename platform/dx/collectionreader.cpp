/*
 * Reads a picture- or wave-collection file that is already in memory into a caller's StreamObject.
 * A bounds-checked little-endian cursor feeds a ComponentReader, which consumes the resource
 * header, the "TPF0" signature, optional filer flags, the holder's properties and an empty child
 * list, in that order, as ReadCollection calls them. Each property's stream value is converted
 * according to the kind the target object reports and handed to Store, while collections are
 * emptied and refilled through AddItem. An error raised inside a property is raised again with the
 * object's name and the property path in front of it.
 */
#include "platform/dx/collectionreader.h"

#include "platform/rtl/cp1250.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/textfile.h"

#include <array>
#include <cstring>
#include <utility>

namespace dx {

// ---- the byte cursor ------------------------------------------------------------------------

void RaiseReadError(const std::string& message) { throw rtl::EReadError(message); }
void RaiseStreamReadError() { RaiseReadError("Stream read error"); }

// Comparing with Remaining() rather than adding count to pos_ means a huge count from the file
// cannot wrap around and pass the check.
void ByteReader::Need(std::size_t count) const
{
    if (count > Remaining())
        RaiseStreamReadError();
}

uint8_t ByteReader::PeekByte() const
{
    Need(1);
    return bytes_[pos_];
}

uint8_t ByteReader::ReadByte()
{
    Need(1);
    return bytes_[pos_++];
}

// Little-endian: the bytes 0x34 0x12 give 0x1234.
uint16_t ByteReader::ReadUInt16()
{
    const Bytes b = ReadBytes(2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ByteReader::ReadUInt32()
{
    const Bytes b = ReadBytes(4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8)
        | (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The result is a view into the reader's bytes, not a copy, so it is valid only while those bytes
// live.
Bytes ByteReader::ReadBytes(std::size_t count)
{
    Need(count);
    const Bytes part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
}

// Only ASCII letters are folded (adding 32 maps 'A' to 'a'), and any other byte must match
// exactly.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// ---- default StreamObject behaviour: an object without object or collection properties -----

StreamObject& StreamObject::SubObject(std::string_view) { RaiseReadError("Invalid property path"); }
void StreamObject::ClearCollection(std::string_view) { RaiseReadError("Invalid property value"); }
StreamObject& StreamObject::AddItem(std::string_view) { RaiseReadError("Invalid property value"); }

// ---- colour names ---------------------------------------------------------------------------

namespace {

// Values keep red in the low byte and blue in the high byte, so clRed is 0x0000FF and clBlue is
// 0xFF0000.
constexpr std::array<std::pair<std::string_view, int32_t>, 20> FixedColours{{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
    {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clMedGray", 0xA4A0A0}, {"clCream", 0xF0FBFF},
}};

// Number 25 has no name in this table.
constexpr std::array<std::pair<std::string_view, int>, 30> SystemColours{{
    {"clScrollBar", 0}, {"clBackground", 1}, {"clActiveCaption", 2},
    {"clInactiveCaption", 3}, {"clMenu", 4}, {"clWindow", 5}, {"clWindowFrame", 6},
    {"clMenuText", 7}, {"clWindowText", 8}, {"clCaptionText", 9}, {"clActiveBorder", 10},
    {"clInactiveBorder", 11}, {"clAppWorkSpace", 12}, {"clHighlight", 13},
    {"clHighlightText", 14}, {"clBtnFace", 15}, {"clBtnShadow", 16}, {"clGrayText", 17},
    {"clBtnText", 18}, {"clInactiveCaptionText", 19}, {"clBtnHighlight", 20},
    {"cl3DDkShadow", 21}, {"cl3DLight", 22}, {"clInfoText", 23}, {"clInfoBk", 24},
    {"clHotLight", 26}, {"clGradientActiveCaption", 27}, {"clGradientInactiveCaption", 28},
    {"clMenuHighlight", 29}, {"clMenuBar", 30},
}};

// A system colour is this base plus its number, so clBtnFace (15) gives 0xFF00000F, a negative
// int32.
constexpr int32_t SystemColourBase = static_cast<int32_t>(0xFF000000u);

} // namespace

// Fixed names are tried first, then system names, then clNone and clDefault, and the first match
// wins.
std::optional<int32_t> ColourFromName(std::string_view name)
{
    for (const auto& [colourName, value] : FixedColours)
        if (SameText(name, colourName))
            return value;
    for (const auto& [colourName, number] : SystemColours)
        if (SameText(name, colourName))
            return SystemColourBase + number;
    if (SameText(name, "clNone"))
        return 0x1FFFFFFF;
    if (SameText(name, "clDefault"))
        return 0x20000000;
    return std::nullopt;
}

// ---- the component stream -------------------------------------------------------------------

namespace {

// Each value in the stream starts with one of these tag bytes, and any other tag is rejected by
// the readers below.
enum ValueType : uint8_t {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,
    vaLString = 0x0C,
    vaCollection = 0x0E,
    vaWString = 0x12,
    vaUTF8String = 0x14,
};

// Items hold no collections in these files; the bound only keeps a hostile file from nesting
// without end.
constexpr int MaxObjectDepth = 8;

[[noreturn]] void RaiseInvalidValue() { RaiseReadError("Invalid property value"); }
[[noreturn]] void RaiseInvalidFormat() { RaiseReadError("Invalid stream format"); }

bool IsIntegerType(uint8_t type) { return type == vaInt8 || type == vaInt16 || type == vaInt32; }

// The name must be non-empty and start with a letter or underscore, with letters, digits or
// underscores after that: "Image1" passes, "1Image" does not.
bool IsIdentifier(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0]))
        return false;
    for (const char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

// A character with no Windows-1250 byte (negative result) becomes '?'.
void AppendCp1250(std::string& out, char32_t ch)
{
    const int byte = rtl::UnicodeToCp1250(ch);
    out += byte < 0 ? '?' : static_cast<char>(byte);
}

// The input is little-endian UTF-16, and a trailing odd byte is ignored.
std::string WideToCp1250(Bytes utf16)
{
    std::string out;
    out.reserve(utf16.size() / 2);
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        char32_t unit = static_cast<char32_t>(utf16[i] | (utf16[i + 1] << 8));
        // i + 3 < size makes sure the whole low unit is present. For example, 0xD800 followed by
        // 0xDC00 combines to 0x10000, while a lone high surrogate is passed on as itself.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < utf16.size()) {
            const char32_t low = static_cast<char32_t>(utf16[i + 2] | (utf16[i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendCp1250(out, unit);
    }
    return out;
}

std::string AsString(Bytes bytes) { return std::string(bytes.begin(), bytes.end()); }

// Makes one forward pass over the file, and each Read member leaves the cursor at the start of the
// next field.
class ComponentReader {
public:
    explicit ComponentReader(Bytes file) : in_(file) {}

    void ReadResourceHeader();
    void ReadSignature();
    void SkipFilerFlags();
    void ReadHolder(StreamObject& holder);
    void ReadChildList();

private:
    // A length byte, then that many bytes, so at most 255 characters.
    std::string ReadShortString() { return AsString(in_.ReadBytes(in_.ReadByte())); }
    std::size_t ReadLength() { return in_.ReadUInt32(); }
    int32_t ReadIntegerData(uint8_t type);
    int32_t ReadInteger(uint8_t type);
    int32_t ReadColour(uint8_t type);
    bool ReadBoolean(uint8_t type);
    std::string ReadString(uint8_t type);
    Bytes ReadByteBlock(uint8_t type);

    void ReadProperties(StreamObject& object, const std::string& nameForErrors, int depth);
    void ReadProperty(StreamObject& object, const std::string& nameForErrors, int depth);
    StreamObject& FollowPath(StreamObject& object, std::string_view path, std::string_view& last);
    void ReadValue(StreamObject& object, std::string_view name, int depth);
    void ReadCollectionItems(StreamObject& owner, std::string_view name, int depth);

    ByteReader in_;
};

// A missing terminator on the name runs into the end of the data and raises "Stream read error".
void ComponentReader::ReadResourceHeader()
{
    if (in_.Remaining() < 3)
        RaiseInvalidFormat();
    const Bytes head = in_.ReadBytes(3);
    if (head[0] != 0xFF || head[1] != 0x0A || head[2] != 0x00)
        RaiseInvalidFormat();
    while (in_.ReadByte() != 0) {
        // the resource's name is not used
    }
    in_.Skip(2); // memory flags
    in_.Skip(4); // size of the component stream
}

void ComponentReader::ReadSignature()
{
    if (in_.Remaining() < 4)
        RaiseInvalidFormat();
    const Bytes signature = in_.ReadBytes(4);
    if (std::memcmp(signature.data(), "TPF0", 4) != 0)
        RaiseInvalidFormat();
}

// The byte is a flags byte only when its high four bits are all set, and otherwise it is left for
// ReadHolder. Bit 0x02 means a position integer follows, which is read and discarded.
void ComponentReader::SkipFilerFlags()
{
    const uint8_t flags = in_.PeekByte();
    if ((flags & 0xF0) != 0xF0)
        return;
    in_.ReadByte();
    if (flags & 0x02)
        ReadInteger(in_.ReadByte());
}

// An empty object name is allowed, and then error texts use the class name instead.
void ComponentReader::ReadHolder(StreamObject& holder)
{
    const std::string className = ReadShortString();
    const std::string objectName = ReadShortString();
    if (!objectName.empty() && !IsIdentifier(objectName))
        RaiseReadError("''" + objectName + "'' is not a valid component name");
    ReadProperties(holder, objectName.empty() ? className : objectName, 0);
}

void ComponentReader::ReadChildList()
{
    // The holder has no children; a child object is not something these files carry.
    if (in_.ReadByte() != vaNull)
        RaiseInvalidFormat();
}

// Any type other than vaInt8 or vaInt16 reads four bytes, so callers check the type first. The
// signed reads sign-extend, so 0xFF read as vaInt8 gives -1.
int32_t ComponentReader::ReadIntegerData(uint8_t type)
{
    switch (type) {
    case vaInt8: return in_.ReadInt8();
    case vaInt16: return in_.ReadInt16();
    default: return in_.ReadInt32();
    }
}

int32_t ComponentReader::ReadInteger(uint8_t type)
{
    if (!IsIntegerType(type))
        RaiseInvalidValue();
    return ReadIntegerData(type);
}

// A colour may be stored either as an integer or as a colour-name identifier.
int32_t ComponentReader::ReadColour(uint8_t type)
{
    if (type != vaIdent)
        return ReadInteger(type);
    const auto colour = ColourFromName(ReadShortString());
    if (!colour)
        RaiseInvalidValue();
    return *colour;
}

// Accepts the vaFalse and vaTrue tags, or an identifier "True" or "False" in any letter case.
bool ComponentReader::ReadBoolean(uint8_t type)
{
    if (type == vaFalse || type == vaTrue)
        return type == vaTrue;
    if (type != vaIdent)
        RaiseInvalidValue();
    const std::string ident = ReadShortString();
    if (SameText(ident, "True"))
        return true;
    if (!SameText(ident, "False"))
        RaiseInvalidValue();
    return false;
}

std::string ComponentReader::ReadString(uint8_t type)
{
    switch (type) {
    case vaString: return ReadShortString();
    case vaLString: return AsString(in_.ReadBytes(ReadLength()));
    case vaUTF8String: return rtl::Utf8ToCp1250(AsString(in_.ReadBytes(ReadLength())));
    case vaWString: {
        const std::size_t count = ReadLength();
        // Checking against half of Remaining() before multiplying keeps count * 2 from overflowing
        // and fails before reading anything.
        if (count > in_.Remaining() / 2)
            RaiseStreamReadError();
        return WideToCp1250(in_.ReadBytes(count * 2));
    }
    default: RaiseInvalidValue();
    }
}

// The stored Block views the caller's file bytes, which must outlive the object's use of it.
Bytes ComponentReader::ReadByteBlock(uint8_t type)
{
    if (type != vaBinary)
        RaiseInvalidValue();
    return in_.ReadBytes(ReadLength());
}

// The holder is read at depth 0 and each collection item one deeper, so anything nested below
// depth 8 raises "Invalid stream format".
void ComponentReader::ReadProperties(StreamObject& object, const std::string& nameForErrors,
                                     int depth)
{
    if (depth > MaxObjectDepth)
        RaiseInvalidFormat();
    while (in_.PeekByte() != vaNull)
        ReadProperty(object, nameForErrors, depth);
    // Consumes the vaNull byte that ends the property list.
    in_.ReadByte();
}

// An error inside the value names the object and the property it came from.
void ComponentReader::ReadProperty(StreamObject& object, const std::string& nameForErrors,
                                   int depth)
{
    // The name is read outside the try, so a failure while reading the name itself is not wrapped.
    // Nested failures stack their prefixes, for example "Error reading Holder.Items: Error reading
    // TItem.Name: ...".
    const std::string path = ReadShortString();
    try {
        std::string_view name;
        StreamObject& target = FollowPath(object, path, name);
        ReadValue(target, name, depth);
    } catch (const rtl::Exception& e) {
        RaiseReadError("Error reading " + nameForErrors + "." + path + ": " + e.what());
    }
}

// For "Font.Size", "Font" must be an Object or Collection property, the function returns its
// SubObject, and last is set to "Size".
StreamObject& ComponentReader::FollowPath(StreamObject& object, std::string_view path,
                                          std::string_view& last)
{
    StreamObject* target = &object;
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        const std::string_view step = path.substr(0, dot);
        const PropertyKind kind = target->KindOf(step);
        if (kind == PropertyKind::None)
            RaiseReadError("Property " + std::string(step) + " does not exist");
        if (kind != PropertyKind::Object && kind != PropertyKind::Collection)
            RaiseReadError("Invalid property path");
        target = &target->SubObject(step);
        path.remove_prefix(dot + 1);
    }
    last = path;
    return *target;
}

// The kind is checked before the type byte is read, so an unknown property stops the read at its
// value.
void ComponentReader::ReadValue(StreamObject& object, std::string_view name, int depth)
{
    const PropertyKind kind = object.KindOf(name);
    if (kind == PropertyKind::None)
        RaiseReadError("Property " + std::string(name) + " does not exist");
    const uint8_t type = in_.ReadByte();
    PropertyValue value;
    switch (kind) {
    case PropertyKind::Integer: value.Integer = ReadInteger(type); break;
    case PropertyKind::Colour: value.Integer = ReadColour(type); break;
    case PropertyKind::Boolean: value.Boolean = ReadBoolean(type); break;
    case PropertyKind::String: value.Text = ReadString(type); break;
    case PropertyKind::ByteBlock: value.Block = ReadByteBlock(type); break;
    case PropertyKind::Collection:
        if (type != vaCollection)
            RaiseInvalidValue();
        ReadCollectionItems(object, name, depth);
        return;
    // An Object property takes a value only through a dotted path to one of its own properties,
    // never directly.
    case PropertyKind::Object:
    case PropertyKind::None:
        RaiseInvalidValue();
    }
    object.Store(name, value);
}

// Items, each an optional position (not used), $01, its properties and $00; then $00.
void ComponentReader::ReadCollectionItems(StreamObject& owner, std::string_view name, int depth)
{
    // Clearing happens only when at least one item follows, so an empty collection keeps the items
    // already there.
    if (in_.PeekByte() != vaNull)
        owner.ClearCollection(name);
    while (in_.PeekByte() != vaNull) {
        const uint8_t type = in_.PeekByte();
        if (IsIntegerType(type)) {
            in_.ReadByte();
            ReadIntegerData(type);
        }
        // The item is added before its vaList byte is checked.
        StreamObject& item = owner.AddItem(name);
        if (in_.ReadByte() != vaList)
            RaiseInvalidValue();
        // Error texts for an item use the item's ClassName().
        ReadProperties(item, item.ClassName(), depth + 1);
    }
    in_.ReadByte();
}

} // namespace

// The steps must run in this order, since each one starts where the previous one stopped.
void ReadCollection(Bytes file, StreamObject& holder)
{
    ComponentReader reader(file);
    reader.ReadResourceHeader();
    reader.ReadSignature();
    reader.SkipFilerFlags();
    reader.ReadHolder(holder);
    reader.ReadChildList();
}

// The bytes come back in a std::string, and AsBytes turns them into the Bytes that ReadCollection
// takes.
std::string ReadCollectionFile(const std::string& path)
{
    return rtl::LoadFileBytesShared(path);
}

} // namespace dx
