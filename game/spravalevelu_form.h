#pragma once
// The level-set chooser, "Vyberte levely": the window half of the level-set module. The loader
// (spravalevelu.h) builds with the rules, which know no window; this half stands with the
// game's windows.
#include "game/chooserform.h"

class TfrmLevely : public TChooserForm {
public:
    TfrmLevely();

    void FormShow() override;
    // Asks first while a game runs, ends that game, then loads the chosen set with its summary.
    void btnOKClick() override;
};

extern TfrmLevely* frmLevely;
