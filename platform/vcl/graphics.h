#pragma once
// The fonts and named colours that the windows are laid out with.
#include <QColor>
#include <QFont>

namespace vcl {

// "Arial" with a character height of `pixels` (Liberation Sans stands in for it).
QFont ArialPixels(int pixels, bool bold = false);

inline const QColor clNavy(0, 0, 128);

} // namespace vcl
