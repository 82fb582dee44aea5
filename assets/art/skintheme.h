/*
 * Holds the colours one skin is painted with, filled in by DayTheme or NightTheme and read by the
 * tile and icon drawing code.
 */
#pragma once
// The colours of one skin.
#include <QColor>

namespace art {

struct SkinTheme {
    bool Night = false;
    QColor WallTop, WallBottom, Mortar;
    QColor FieldBase, FieldLine, FieldHighlight;
    QColor FrameLight, FrameDark, Well;
    QColor Panel, PanelBorder, NumberBox, Caption;
    QColor LetterFace, LetterLight, LetterDark, LetterInk;
    QColor SpecialFace, SpecialLight, SpecialDark;
    QColor Heart, HeartLight, HeartDark;
    QColor MarkMain, MarkStripe;
};

SkinTheme DayTheme();
SkinTheme NightTheme();

} // namespace art
