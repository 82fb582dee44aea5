#pragma once
// Decoding of Windows bitmaps: a BMP file ("BM" file header, then a device-independent bitmap)
// and a packed device-independent bitmap, into QImage::Format_RGB32.
#include "platform/dx/collectionreader.h"
#include "platform/rtl/errors.h"

#include <QImage>

namespace dx {

// A picture whose data its class cannot read ("Bitmap image is not valid", "DIB is invalid").
class EInvalidGraphic : public rtl::Exception {
public:
    using Exception::Exception;
};

// Largest width and height accepted; the game's pictures are a few hundred pixels.
constexpr int MaxBitmapSide = 16384;

// A BMP file: 1, 4, 8, 16, 24 or 32 bits a pixel, bottom-up or top-down, bit fields (after a
// 40-byte header or inside a V2..V5 header), 8- and 4-bit run-length, core (12-byte) headers.
// Raises EInvalidGraphic "Bitmap image is not valid", or "Stream read error" when the data
// ends before the pixels do. A width or height of 0 gives a null image.
QImage DecodeBmpFile(Bytes file);

// A packed DIB with a 40- or 12-byte header and compression 0..3. Raises EInvalidGraphic
// "DIB is invalid", or "Stream read error". Empty data gives a null image.
QImage DecodePackedDib(Bytes dib);

} // namespace dx
