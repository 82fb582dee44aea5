/*
 * Encodes the pieces of a component stream into a growing byte vector. Each value is written as a
 * one-byte type tag followed by its data, with numbers in little-endian order. The caller chooses
 * the order: signature, class and object names, property names each followed by one value, then
 * zero bytes to close the lists. Colours are written as one of twenty fixed names when they match
 * one, and as integers otherwise.
 */
#include "assets/collwriter/componentstream.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace collwriter {

namespace {

// Values are $00BBGGRR, so clRed is $0000FF and clBlue is $FF0000.
constexpr std::array<std::pair<uint32_t, std::string_view>, 20> kFixedColours{{
    {0x000000, "clBlack"},  {0x000080, "clMaroon"}, {0x008000, "clGreen"},
    {0x008080, "clOlive"},  {0x800000, "clNavy"},   {0x800080, "clPurple"},
    {0x808000, "clTeal"},   {0x808080, "clGray"},   {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},    {0x00FF00, "clLime"},   {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},   {0xFF00FF, "clFuchsia"},{0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},  {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},  {0xA4A0A0, "clMedGray"},
}};

} // namespace

std::string_view FixedColourName(uint32_t bgr)
{
    // A linear search that returns the first match; no match gives an empty view, which Colour
    // treats as having no name.
    for (const auto& [value, name] : kFixedColours)
        if (value == bgr)
            return name;
    return {};
}

void AppendLe16(std::vector<uint8_t>& out, uint16_t v)
{
    // Low byte first: $1030 is written as 30 10.
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

void ComponentStream::Le16(uint16_t v) { AppendLe16(bytes_, v); }
void ComponentStream::Le32(uint32_t v) { AppendLe32(bytes_, v); }

void ComponentStream::Signature()
{
    for (char c : std::string_view("TPF0"))
        Byte(static_cast<uint8_t>(c));
}

void ComponentStream::ShortString(std::string_view text)
{
    // Throws std::length_error rather than letting the length byte wrap around.
    if (text.size() > 255)
        throw std::length_error("a short string holds at most 255 characters");
    Byte(static_cast<uint8_t>(text.size()));
    for (char c : text)
        Byte(static_cast<uint8_t>(c));
}

void ComponentStream::EndOfList() { Byte(0x00); }
void ComponentStream::ItemStart() { Byte(0x01); }

void ComponentStream::Integer(int32_t value)
{
    // The smallest fitting form is used: 100 gives 02 64, -1 gives 02 FF, 300 gives 03 2C 01, and
    // 70000 gives 04 70 11 01 00.
    if (value >= INT8_MIN && value <= INT8_MAX) {
        Byte(0x02);
        Byte(static_cast<uint8_t>(static_cast<int8_t>(value)));
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        Byte(0x03);
        Le16(static_cast<uint16_t>(static_cast<int16_t>(value)));
    } else {
        Byte(0x04);
        Le32(static_cast<uint32_t>(value));
    }
}

void ComponentStream::StringValue(std::string_view text)
{
    // Up to 255 characters go as $06 with a one-byte length; longer text goes as $0C with a
    // four-byte length.
    if (text.size() <= 255) {
        Byte(0x06);
        ShortString(text);
        return;
    }
    Byte(0x0C);
    Le32(static_cast<uint32_t>(text.size()));
    for (char c : text)
        Byte(static_cast<uint8_t>(c));
}

void ComponentStream::Identifier(std::string_view name)
{
    Byte(0x07);
    ShortString(name);
}

void ComponentStream::Boolean(bool value) { Byte(value ? 0x09 : 0x08); }

void ComponentStream::Binary(const std::vector<uint8_t>& block)
{
    Byte(0x0A);
    // The length is written before the raw bytes, which are copied without change.
    Le32(static_cast<uint32_t>(block.size()));
    bytes_.insert(bytes_.end(), block.begin(), block.end());
}

void ComponentStream::CollectionStart() { Byte(0x0E); }

void ComponentStream::Colour(uint32_t bgr)
{
    // A named colour goes out as an identifier ($07 plus the name). Any other colour goes out as
    // an integer, and since values up to $FFFFFF fit, it never turns negative.
    if (const auto name = FixedColourName(bgr); !name.empty())
        Identifier(name);
    else
        Integer(static_cast<int32_t>(bgr));
}

} // namespace collwriter
