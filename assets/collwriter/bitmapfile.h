#pragma once
// A picture as a 24-bit BMP file, and the "TBitmap" picture data that wraps it.
#include <cstdint>
#include <vector>

namespace collwriter {

// Pixels row by row from the top, each $00RRGGBB.
struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Rgb;
};

// The 14-byte file header, a 40-byte info header and the rows bottom-up, each padded to a
// multiple of 4 bytes.
std::vector<uint8_t> BmpFile(const Pixels& picture);

// The block of a picture item's `Picture.Data`: the class name "TBitmap", a 4-byte size, then
// the BMP file.
std::vector<uint8_t> TBitmapData(const std::vector<uint8_t>& bmpFile);

} // namespace collwriter
