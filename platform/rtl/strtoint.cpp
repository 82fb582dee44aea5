/*
 * Parses a 32-bit integer: leading spaces, an optional sign, then decimal digits, or hexadecimal
 * digits after '$' or "0x", running to the end of the text. StrToInt turns any failure into
 * EConvertError.
 */
#include "platform/rtl/strtoint.h"

#include "platform/rtl/errors.h"

#include <optional>

namespace rtl {

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits to the end of the text, up to 32 bits.
std::optional<uint32_t> ParseHex(const std::string& text, std::size_t pos)
{
    // Nothing after the prefix, as in "$", fails.
    if (pos >= text.size())
        return std::nullopt;
    uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        // A value above 0x0FFFFFFF would lose bits on the next shift, so a ninth significant digit
        // fails. Leading zeros do not count, since the value stays 0 through them.
        if (digit < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// Decimal digits to the end of the text, up to `limit`.
std::optional<int64_t> ParseDecimal(const std::string& text, std::size_t pos, int64_t limit)
{
    if (pos >= text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is checked after each digit, so the value never grows past the limit times 10
        // plus 9, which fits in 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<int32_t> ParseInteger(const std::string& text)
{
    std::size_t pos = 0;
    // Only spaces are skipped, and only before the sign; a trailing blank fails.
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::optional<std::size_t> hexStart;
    // "0x" needs a character after the '0', so "0" alone stays decimal.
    if (pos < text.size() && text[pos] == '$')
        hexStart = pos + 1;
    else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        hexStart = pos + 2;

    if (hexStart) {
        const auto value = ParseHex(text, *hexStart);
        if (!value)
            return std::nullopt;
        // Hexadecimal fills all 32 bits: $FFFFFFFF is -1, as the classic run-time library reads it.
        const auto bits = negative ? static_cast<uint32_t>(0u - *value) : *value;
        // "-$1" gives 0u - 1 = 0xFFFFFFFF, which reads as -1.
        return static_cast<int32_t>(bits);
    }
    // The negative limit is one higher, so "-2147483648" parses: 2147483648 negated is the
    // smallest int32.
    const auto value = ParseDecimal(text, pos, negative ? 2147483648LL : 2147483647LL);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(negative ? -*value : *value);
}

} // namespace

int32_t StrToInt(const std::string& text)
{
    const auto value = ParseInteger(text);
    if (!value)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return *value;
}

} // namespace rtl
