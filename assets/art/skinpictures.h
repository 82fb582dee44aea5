#pragma once
// The pictures of a skin other than the tiles.
#include "assets/art/skintheme.h"

#include <QImage>

namespace art {

QImage Background(const SkinTheme& theme);    // 400 x 300: field, right bin, panels
QImage Mask(const SkinTheme& theme);          // 160 x 300: wall over unused columns, left bin
QImage LifeIcon(const SkinTheme& theme);      // keyed
QImage ClosedMark(const SkinTheme& theme);    // keyed, 12 x 30

} // namespace art
