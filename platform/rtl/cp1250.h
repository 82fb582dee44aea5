#pragma once
// Windows-1250, the single-byte code page of every text of the game's data.
// The codec maps all 256 byte values one-to-one: the five bytes the code page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the control characters of the same value.
#include <cstdint>
#include <string>

namespace rtl {

char16_t Cp1250ToUnicode(uint8_t byte);

// The byte of a Unicode character, or -1 when Windows-1250 has no such character.
int UnicodeToCp1250(char32_t ch);

// UTF-8 <-> Windows-1250 bytes. A character outside the code page becomes `replacement`.
std::string Utf8ToCp1250(const std::string& utf8, char replacement = '?');
std::string Cp1250ToUtf8(const std::string& bytes);

// True when every character of the UTF-8 text exists in Windows-1250.
bool IsCp1250Representable(const std::string& utf8);

// The system's upper-casing for the code page: a-z and the small letters with diacritics
// (š -> Š, ž -> Ž, č -> Č, ř -> Ř, ě -> Ě, ů -> Ů, ...); every other byte stays.
uint8_t AnsiUpperChar(uint8_t byte);
std::string AnsiUpperCase(const std::string& bytes);

} // namespace rtl
