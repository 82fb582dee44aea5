/*
 * Turns a Pixels picture into the bytes of an uncompressed 24-bit BMP file, and wraps such a file
 * in the "TBitmap" block a picture item stores. BmpFile checks the picture, works out the padded
 * image size, then appends the file header, the info header and the rows in that order.
 * TBitmapData prefixes any bytes it is given with the class name and their size.
 */
#include "assets/collwriter/bitmapfile.h"

#include "assets/collwriter/componentstream.h"

#include <stdexcept>
#include <string_view>

namespace collwriter {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Three bytes per pixel, rounded up to a multiple of 4. Width 5 gives 15 bytes, rounded up to 16.
uint32_t RowBytes(int width) { return (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4; }

void AppendFileHeader(std::vector<uint8_t>& out, uint32_t fileSize)
{
    out.push_back('B');
    out.push_back('M');
    AppendLe32(out, fileSize);
    AppendLe32(out, 0);                                   // two reserved words
    // 14 + 40 = 54, so the pixels start right after the two headers.
    AppendLe32(out, kFileHeaderSize + kInfoHeaderSize);   // offset of the pixels
}

void AppendInfoHeader(std::vector<uint8_t>& out, const Pixels& picture, uint32_t imageSize)
{
    AppendLe32(out, kInfoHeaderSize);
    AppendLe32(out, static_cast<uint32_t>(picture.Width));
    AppendLe32(out, static_cast<uint32_t>(picture.Height));   // positive: rows bottom-up
    AppendLe16(out, 1);                                       // planes
    AppendLe16(out, 24);                                      // bits per pixel
    AppendLe32(out, 0);                                       // no compression
    AppendLe32(out, imageSize);
    // Pixels per metre: 3780 per metre is about 96 per inch.
    AppendLe32(out, 3780);                                    // 96 dots per inch
    AppendLe32(out, 3780);
    AppendLe32(out, 0);                                       // colours used
    AppendLe32(out, 0);                                       // important colours
}

void AppendRows(std::vector<uint8_t>& out, const Pixels& picture)
{
    // Width 5 gives 16 - 15 = 1 padding byte per row.
    const uint32_t padding = RowBytes(picture.Width) - static_cast<uint32_t>(picture.Width) * 3;
    for (int y = picture.Height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width; ++x) {
            const uint32_t rgb = picture.Rgb[static_cast<size_t>(y) * picture.Width + x];
            // $00RRGGBB is written in the order blue, green, red.
            out.push_back(static_cast<uint8_t>(rgb & 0xFF));
            out.push_back(static_cast<uint8_t>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>((rgb >> 16) & 0xFF));
        }
        out.insert(out.end(), padding, 0);
    }
}

} // namespace

std::vector<uint8_t> BmpFile(const Pixels& picture)
{
    // An empty picture, or one whose pixel count is not width x height, is rejected before
    // anything is written.
    if (picture.Width <= 0 || picture.Height <= 0
        || picture.Rgb.size() != static_cast<size_t>(picture.Width) * picture.Height)
        throw std::invalid_argument("a bitmap needs width x height pixels");
    const uint32_t imageSize = RowBytes(picture.Width) * static_cast<uint32_t>(picture.Height);
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    AppendFileHeader(out, kFileHeaderSize + kInfoHeaderSize + imageSize);
    AppendInfoHeader(out, picture, imageSize);
    AppendRows(out, picture);
    return out;
}

std::vector<uint8_t> TBitmapData(const std::vector<uint8_t>& bmpFile)
{
    constexpr std::string_view kClass = "TBitmap";
    std::vector<uint8_t> out;
    // A length byte then the characters; the seven letters of "TBitmap" fit easily in one byte.
    out.push_back(static_cast<uint8_t>(kClass.size()));
    for (char c : kClass)
        out.push_back(static_cast<uint8_t>(c));
    AppendLe32(out, static_cast<uint32_t>(bmpFile.size()));
    out.insert(out.end(), bmpFile.begin(), bmpFile.end());
    return out;
}

} // namespace collwriter
