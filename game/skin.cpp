#include "game/skin.h"

#include "game/mainformcalls.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "shared/scrambledtext.h"

namespace skin {

std::string SkinName;
std::vector<std::string> SkinTexts;
uint8_t SkinTextCount = 0;
uint8_t SkinTextIndex = 0;

const char* const BuiltInMessage =
    "BUHVI PROC SE NEPODARILO NATAHNOUT SOUBOR S KECY - ANI TEN PATRICI KE SKINU A ANI TEN "
    "ZAKLADNI... ZKONTROLUJTE SI INSTALACI...";

namespace {

const char* const FallbackSkin = "new";

std::string SkinFile(const std::string& name, const char* extension)
{
    return misc::ProgramDir + "data/skins/" + name + extension;
}

// The skin's own text file, or the standard one when the skin has none; an empty own file is
// taken as it is.
std::vector<std::string> ReadTexts()
{
    const std::string own = SkinTextPath(SkinName);
    if (rtl::FileExists(own))
        return ReadScrambledText(own, TextScrambleByte);
    const std::string fallback = SkinTextPath(FallbackSkin);
    if (rtl::FileExists(fallback))
        return ReadScrambledText(fallback, TextScrambleByte);
    return {};
}

void ReplaceTexts(std::vector<std::string> texts)
{
    SkinTexts.clear();
    if (texts.empty()) {
        SkinTexts.emplace_back(BuiltInMessage);
        SkinTextCount = 1;
        return;
    }
    SkinTextCount = static_cast<uint8_t>(texts.size());
    SkinTexts = std::move(texts);
}

void StartStrip()
{
    mainform::SetStripText(SkinTexts[0]);
    SkinTextIndex = 0;
    mainform::SetStripScrolling(true);
}

void LoadPictures()
{
    const std::string path = SkinGraphicsPath(SkinName);
    if (rtl::FileExists(path))
        mainform::LoadSkinPictures(path);
    else
        vcl::Application::MessageBox(QStringLiteral("Nepodařilo se otevřít soubor se skinem."),
                                     QStringLiteral("Chyba"), vcl::MB_OK | vcl::MB_ICONERROR);
}

} // namespace

std::string SkinTextPath(const std::string& name)
{
    return SkinFile(name, ".qvt");
}

std::string SkinGraphicsPath(const std::string& name)
{
    return SkinFile(name, ".qvs");
}

void LoadSkin()
{
    ReplaceTexts(ReadTexts());
    StartStrip();
    LoadPictures();
}

// A count of 0 stands for 256 lines: the byte index then wraps by itself.
void NextSkinText()
{
    if (SkinTexts.empty())
        return;   // no skin loaded yet
    SkinTextIndex = static_cast<uint8_t>(SkinTextIndex + 1);
    if (SkinTextIndex == SkinTextCount)
        SkinTextIndex = 0;
    mainform::SetStripText(SkinTexts[SkinTextIndex]);
}

} // namespace skin

// ---- The skin chooser ----

TfrmSkin* frmSkin = nullptr;

namespace {

// Every graphics file (or folder of that name) is a skin: no name is left out.
bool EverySkin(const std::string&)
{
    return true;
}

} // namespace

TfrmSkin::TfrmSkin() : TChooserForm(QStringLiteral("Vyberte skin"), TabOrder::ListFirst) {}

void TfrmSkin::FormShow()
{
    BuildList(misc::ProgramDir + "data/skins/*.qvs", EverySkin);
}

// With no entry selected there is nothing to apply: the chooser stays open.
void TfrmSkin::btnOKClick()
{
    // 1. The selected entry.
    std::string entry;
    if (!SelectedEntry(entry))
        return;
    // 2. It becomes the skin in force.
    skin::SkinName = entry;
    // 3. Its messages and pictures; a missing graphics file is reported there.
    skin::LoadSkin();
    // 4. Close.
    Close();
}
