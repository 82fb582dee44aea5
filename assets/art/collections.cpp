/*
 * Builds the named picture lists for a skin and for the fixed screens, checks a skin against the
 * play screen's sizes, and packs each list into the bytes of a picture collection. SkinPictures
 * returns the six items in the order of the SkinItem enum. CheckSkin and SkinFile look items up by
 * that position, so the order must not change. SkinFile checks the skin before it encodes
 * anything, while ScreenFile takes any number of pictures.
 */
#include "assets/art/collections.h"

#include "assets/art/keyedimage.h"
#include "assets/art/screenpictures.h"
#include "assets/art/skinlayout.h"
#include "assets/art/skinpictures.h"
#include "assets/art/tiles.h"

#include <stdexcept>

namespace art {

namespace {

using namespace layout;

// Positions in the list from SkinPictures; kSkinItems, here 6, is the count CheckSkin demands.
enum SkinItem { kBackground, kLife, kLetters, kSpecials, kMark, kMask, kSkinItems };

void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error("skin picture: " + what);
}

PatternSize SkinPattern(int item)
{
    // Only the letter and special strips are cut into square patterns of kCell; every other item
    // gets the zero pattern.
    return item == kLetters || item == kSpecials ? PatternSize{kCell, kCell} : PatternSize{};
}

} // namespace

std::vector<NamedPicture> SkinPictures(const SkinTheme& theme)
{
    return {
        {"Pozadi", Background(theme)},
        {"Zivot", LifeIcon(theme)},
        {"Pismena", LetterTiles(theme)},
        {"Specialni", SpecialTiles(theme)},
        {"Zavreno", ClosedMark(theme)},
        {"Maska", Mask(theme)},
    };
}

std::vector<NamedPicture> ScreenPictures()
{
    return {
        {"Titulek", TitlePicture()},
        {"TopList", TopListBackground()},
    };
}

void CheckSkin(const std::vector<NamedPicture>& pictures)
{
    // The size is checked first because the lookups by index below would read past the end of a
    // shorter list.
    Require(pictures.size() == kSkinItems, "a skin has six items");
    const QImage& background = pictures[kBackground].Picture;
    Require(background.width() == kSurfaceWidth && background.height() == kSurfaceHeight,
            "the background is 400 x 300");
    const QImage& letters = pictures[kLetters].Picture;
    Require(letters.width() == kLetterCount * kCell && letters.height() == kCell,
            "26 letter tiles of 15 x 15 in one row");
    const QImage& specials = pictures[kSpecials].Picture;
    Require(specials.width() == kSpecialCount * kCell && specials.height() == kCell,
            "12 special tiles of 15 x 15 in one row");
    Require(pictures[kMask].Picture.width() == kMaskWidth, "the mask is 160 pixels wide");
    // This also covers the life icon and the closed mark, whose sizes are not checked.
    for (const auto& picture : pictures)
        Require(!picture.Picture.isNull(), picture.Name + " has a picture");
}

std::vector<uint8_t> SkinFile(const std::vector<NamedPicture>& pictures)
{
    // A skin that fails throws here, before any bytes are made.
    CheckSkin(pictures);
    std::vector<collwriter::PictureItemDescription> items;
    for (int i = 0; i < kSkinItems; ++i)
        items.push_back(BitmapItem(pictures[i].Name, pictures[i].Picture, SkinPattern(i)));
    return collwriter::PictureCollectionFile("DXIMAGELISTGAME", items);
}

std::vector<uint8_t> ScreenFile(const std::vector<NamedPicture>& pictures)
{
    std::vector<collwriter::PictureItemDescription> items;
    for (const auto& picture : pictures)
        items.push_back(BitmapItem(picture.Name, picture.Picture, {}, false));
    return collwriter::PictureCollectionFile("DXIMAGELISTMISC", items);
}

} // namespace art
