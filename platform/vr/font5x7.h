#pragma once
// The LED strip's character patterns: 5 x 7 dots for every Windows-1250 code.
#include <array>
#include <cstdint>

namespace vr {

// Row 0 is the top; in each row bit 4 is the leftmost dot and bit 0 the rightmost.
using Glyph = std::array<uint8_t, 7>;

// The pattern of a code. A small letter has its capital's pattern; control characters, the
// codes the code page leaves undefined and the spaces are blank.
Glyph Font5x7(uint8_t code);

} // namespace vr
