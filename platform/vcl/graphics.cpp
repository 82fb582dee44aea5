/*
 * Builds an Arial font sized in pixels rather than points, optionally bold.
 */
#include "platform/vcl/graphics.h"

namespace vcl {

QFont ArialPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace vcl
