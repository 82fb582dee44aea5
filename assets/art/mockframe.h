#pragma once
// A play screen put together from a skin's pictures the way the game draws it, to look at the
// alignment of the pieces.
#include "assets/art/collections.h"

namespace art {

QImage MockFrame(const std::vector<NamedPicture>& skin, int wordLength);

// The top list's background with ten rows written on it the way the game writes them.
QImage MockTopList(const QImage& background);

} // namespace art
