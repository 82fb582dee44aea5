#pragma once
// Writes the compact byte form in which a component and its properties are stored: the
// "TPF0" signature, names, and typed values. Callers lay out the objects; this class only
// encodes the pieces.
#include <cstdint>
#include <string_view>
#include <vector>

namespace collwriter {

class ComponentStream {
public:
    void Signature();                              // "TPF0"
    void ShortString(std::string_view text);       // length byte + characters (at most 255)
    void PropertyName(std::string_view name) { ShortString(name); }

    void EndOfList();                              // $00
    void ItemStart();                              // $01
    void Integer(int32_t value);                   // the smallest of $02, $03, $04
    void StringValue(std::string_view text);       // $06, or $0C when longer than 255
    void Identifier(std::string_view name);        // $07
    void Boolean(bool value);                      // $08 / $09
    void Binary(const std::vector<uint8_t>& block);// $0A with a 4-byte length
    void CollectionStart();                        // $0E
    // A colour as the form writes it: the name of one of the fixed colours when it has one
    // (clFuchsia), otherwise the integer $00BBGGRR.
    void Colour(uint32_t bgr);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void Byte(uint8_t b) { bytes_.push_back(b); }
    void Le16(uint16_t v);
    void Le32(uint32_t v);
    std::vector<uint8_t> bytes_;
};

// "clFuchsia" for $FF00FF and so on for the twenty fixed colours; empty for any other value.
std::string_view FixedColourName(uint32_t bgr);

void AppendLe16(std::vector<uint8_t>& out, uint16_t v);
void AppendLe32(std::vector<uint8_t>& out, uint32_t v);

} // namespace collwriter
