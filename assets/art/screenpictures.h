#pragma once
// The game's fixed pictures: the title picture of the about window and the top list's
// background.
#include <QImage>

namespace art {

QImage TitlePicture();          // 300 x 300
QImage TopListBackground();     // 250 x 300

} // namespace art
