#pragma once
// The end-of-level window: the bin tally and the quiz after a won level, the cause of a lost
// life, the game-over message; and the end of a game.
#include <QLabel>

#include "game/gamecalls.h"
#include "platform/vcl/forms.h"

namespace vr {
class TVrLabel;
class TVrHotImage;
class TVrDigitGroup;
} // namespace vr

class TfrmKonecLevelu : public vcl::TForm {
public:
    TfrmKonecLevelu();

    // Sets the window up for the mode, shows it modally and returns once it has closed.
    void otevri(TEndLevelMode Mode);

    vr::TVrLabel* vrlTitulek;
    QLabel* lblText2;
    vr::TVrHotImage* vhiCLose;
    vr::TVrDigitGroup* vdgBody;
    vr::TVrHotImage* vhiOdpoved1;
    vr::TVrHotImage* vhiOdpoved2;
    vr::TVrHotImage* vhiOdpoved3;
    vr::TVrHotImage* vhiOdpoved4;

    void vhiCLoseClick();
    void FormKeyDown(int Key);
    void FormCloseQuery(bool& CanClose);
    void vhiOdpoved1Click(vr::TVrHotImage* Sender);

    // How long the answer's colours stand before the window closes; 1000 ms in the game,
    // shortened by tests.
    static void SetAnswerPause(int milliseconds);

private:
    void Reset();
    void SetUpQuestion(TEndLevelMode Mode);
    void SetUpMessage(TEndLevelMode Mode);
    void SetText(const QString& text);
    vr::TVrHotImage* Answer(int k) const;
};

extern TfrmKonecLevelu* frmKonecLevelu;

namespace KonecLevelu {

// Whether the window may close now.
extern bool MayClose;

void AddLevelBonus();
// EndGame and otevri, which the rules call too, are declared in gamecalls.h.

} // namespace KonecLevelu
