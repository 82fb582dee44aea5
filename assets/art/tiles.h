#pragma once
// The 15 x 15 tiles: letters A..Z in one row, and the twelve special blocks in one row.
#include "assets/art/skintheme.h"

#include <QImage>
#include <QPainter>

namespace art {

// One letter tile with its top left corner at (x, y); the painter's transform may scale it.
void DrawLetterTile(QPainter& p, int x, int y, char letter, const SkinTheme& theme);

QImage LetterTiles(const SkinTheme& theme);      // 390 x 15, A..Z
QImage SpecialTiles(const SkinTheme& theme);     // 180 x 15, in the order of the block kinds

// The special block k (0..11) with its top left corner at (x, y).
void DrawSpecialTile(QPainter& p, int x, int y, int kind, const SkinTheme& theme);

// A heart filling the rectangle; also the life icon.
void DrawHeart(QPainter& p, const QRectF& box, const SkinTheme& theme);

} // namespace art
