#include "game/spravalevelu_form.h"

#include "game/gamecalls.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/vcl/application.h"

TfrmLevely* frmLevely = nullptr;

namespace {

// A name cut from "<set>.qvlb" ends in a dot: that is a scoring file, not a set. A file named
// only ".qvl" gives no name at all and is left out too.
bool IsLevelSet(const std::string& entry)
{
    return !entry.empty() && entry.back() != '.';
}

bool ConfirmGameDropped()
{
    return vcl::Application::MessageBox(
               QStringLiteral("Pokud vyberete jiné levely, současná hra bude zrušena. Chcete pokračovat?"),
               QStringLiteral("Opravdu?"), vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

} // namespace

TfrmLevely::TfrmLevely() : TChooserForm(QStringLiteral("Vyberte levely"), TabOrder::ButtonsFirst) {}

void TfrmLevely::FormShow()
{
    BuildList(misc::ProgramDir + "data/levels/*.qvl", IsLevelSet);
}

// With no entry selected there is nothing to load: no question, and the chooser stays open.
void TfrmLevely::btnOKClick()
{
    std::string entry;
    if (!SelectedEntry(entry))
        return;
    // 1. While a game runs, ask; any answer but Yes leaves the game as it is.
    if (misc::CurrentLevel != 0 && !ConfirmGameDropped()) {
        Close();
        return;
    }
    // 2. The game may have ended while the question stood open: tested again. It ends before
    //    the chosen name is set, so the top list judges it by the set it was played with.
    if (misc::CurrentLevel > 0)
        KonecLevelu::EndGame();
    // 3. The chosen set's name.
    spravalevelu::LevelSetName = entry;
    // 4. The set, with its summary, or the report that it is missing.
    spravalevelu::LoadLevelSet(true);
    // 5. Close; the next new game plays the set.
    Close();
}
