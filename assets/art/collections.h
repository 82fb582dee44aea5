#pragma once
// The picture collections the game ships: the base graphics and the skins.
#include "assets/art/skintheme.h"

#include <QImage>
#include <string>
#include <vector>

namespace art {

struct NamedPicture {
    std::string Name;
    QImage Picture;
};

// The six pictures of a skin in the order the play screen uses them.
std::vector<NamedPicture> SkinPictures(const SkinTheme& theme);
std::vector<NamedPicture> ScreenPictures();

// Raises std::runtime_error when a skin's pictures do not fit the play screen: six items,
// the background 400 x 300, whole rows of 15 x 15 tiles, the mask 160 pixels wide.
void CheckSkin(const std::vector<NamedPicture>& pictures);

std::vector<uint8_t> SkinFile(const std::vector<NamedPicture>& pictures);
std::vector<uint8_t> ScreenFile(const std::vector<NamedPicture>& pictures);

} // namespace art
