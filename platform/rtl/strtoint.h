#pragma once
#include <cstdint>
#include <string>

namespace rtl {

// A decimal integer with leading blanks and a sign allowed; "$" or "0x" marks hexadecimal.
// Anything else, or a value outside 32 bits, raises EConvertError
// "'<text>' is not a valid integer value".
int32_t StrToInt(const std::string& text);

} // namespace rtl
