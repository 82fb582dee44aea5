#pragma once
// Turning drawn images into the opaque pixels of a picture item with a colour key.
#include "assets/collwriter/bitmapfile.h"
#include "assets/collwriter/collection.h"

#include <QImage>
#include <QRgb>
#include <string>

namespace art {

// The key of every skin item: pixels of this colour are left out when drawn.
constexpr QRgb kColourKey = qRgb(0xFF, 0x00, 0xFF);      // clFuchsia
constexpr uint32_t kColourKeyBgr = 0xFF00FF;

// An image drawn on a transparent canvas becomes opaque: pixels at least half covered keep
// their colour, the rest take the key. Drawn pixels never come out as the key itself.
QImage FlattenOnKey(const QImage& drawn);

// A new canvas for FlattenOnKey: transparent, premultiplied ARGB.
QImage TransparentCanvas(int width, int height);

// An opaque image whose pixels must all be drawn: any that happens to be the key moves one
// step off it.
QImage AvoidKey(const QImage& opaque);

collwriter::Pixels ToPixels(const QImage& image);

struct PatternSize {
    int Width = 0;
    int Height = 0;
};

collwriter::PictureItemDescription BitmapItem(const std::string& name, const QImage& picture,
                                       PatternSize pattern = {}, bool transparent = true);

} // namespace art
