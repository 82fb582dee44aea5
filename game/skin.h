#pragma once
// Skins: the play screen's pictures and the LED strip's rotating messages, both taken from a
// pair of files "data/skins/<name>.qvs" and "data/skins/<name>.qvt" below the program's folder;
// and the skin chooser.
#include <cstdint>
#include <string>
#include <vector>

#include "game/chooserform.h"

namespace skin {

// Base file name of the skin in force, without folder or extension.
extern std::string SkinName;
// The unscrambled messages of the skin in force, in file order; never empty after LoadSkin.
extern std::vector<std::string> SkinTexts;
// How many messages take part in the rotation: the file's line count modulo 256.
extern uint8_t SkinTextCount;
// The message now in the strip.
extern uint8_t SkinTextIndex;

// Shown when no text file gives a line.
extern const char* const BuiltInMessage;

std::string SkinTextPath(const std::string& name);       // ProgramDir + "data/skins/<name>.qvt"
std::string SkinGraphicsPath(const std::string& name);   // ProgramDir + "data/skins/<name>.qvs"

// Applies SkinName: the messages into the strip, the pictures into the game's picture list.
void LoadSkin();

// The next message of the rotation, once the strip has scrolled one through.
void NextSkinText();

} // namespace skin

// The skin chooser, "Vyberte skin": the skins whose graphics file is found; OK applies the
// chosen one at once.
class TfrmSkin : public TChooserForm {
public:
    TfrmSkin();

    void FormShow() override;
    void btnOKClick() override;
};

extern TfrmSkin* frmSkin;
