/*
 * Helpers shared by the level and scoring builders: error prefixes, bounded decimal parsing, and
 * conversion of UTF-8 text to Windows-1250 bytes that refuses any byte the scramble key cannot
 * store.
 */
#include "assets/levels/sourcevalues.h"

#include "platform/rtl/cp1250.h"
#include "shared/scrambledtext.h"

std::string SourcePlace::Prefix() const
{
    std::string prefix = fileName + ":" + std::to_string(line) + ": ";
    // Level 0, as the scoring builder passes, leaves out the level part: "s.txt:4: ".
    if (level > 0)
        prefix += "level " + std::to_string(level) + ": ";
    return prefix;
}

void RaiseSourceError(const SourcePlace& place, const std::string& what)
{
    throw SourceError(place.Prefix() + what);
}

std::optional<int32_t> ParseNumber(const std::string& text, int32_t low, int32_t high)
{
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        pos = 1;
    // At most nine digits, so the int64_t cannot overflow and the result fits in int32_t. "" and
    // "-" fail here; a plus sign, blanks or "1e3" fail in the loop.
    if (pos >= text.size() || text.size() - pos > 9)
        return std::nullopt;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
    }
    if (negative)
        value = -value;
    // Bounds are checked after the sign is applied, so "-0" gives 0 and passes a range starting at
    // 0.
    if (value < low || value > high)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string ToGameText(const SourcePlace& place, const std::string& what, const std::string& utf8, uint8_t key)
{
    // This is checked before converting, so the message can show the text as the author wrote it.
    if (!rtl::IsCp1250Representable(utf8))
        RaiseSourceError(place, what + " holds a character outside Windows-1250: \"" + utf8 + "\"");
    const std::string bytes = rtl::Utf8ToCp1250(utf8);
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (IsForbiddenScrambleChar(byte, key))
            RaiseSourceError(place, what + " holds character code " + std::to_string(byte) +
                                        ", which the scramble key " + std::to_string(key) + " cannot store");
    }
    return bytes;
}
