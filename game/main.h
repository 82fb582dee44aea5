#pragma once
// The game's main window: the play surface and the LED strip, the menu and its commands, the
// start-up of the program, and the frame tick with its screen and input.
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dx/dxdraw.h"
#include "platform/dx/dxinput.h"
#include "platform/dx/dxsound.h"
#include "platform/dx/dxtimer.h"
#include "platform/dx/mediaplayer.h"
#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"

namespace rtl {
class NamedMutex;
}
namespace vr {
class TVrMatrix;
}
namespace vcl {
class TMainMenu;
class TMenuItem;
} // namespace vcl

class TfrmMain : public QMainWindow {
public:
    TfrmMain();
    ~TfrmMain() override;

    // Components.
    dx::TDXDraw* DXDraw = nullptr;
    vr::TVrMatrix* mtrxText = nullptr;
    dx::PictureList DXImageListMisc;
    dx::PictureList DXImageListGame;
    dx::TDXTimer* DXTimer = nullptr;
    dx::TDXInput* DXInput = nullptr;
    dx::TDXSound* DXSound = nullptr;
    dx::WaveList DXWaveList;
    dx::TMediaPlayer* MediaPlayer = nullptr;

    // The main menu.
    vcl::TMainMenu* menuMain = nullptr;
    vcl::TMenuItem* mHra = nullptr;
    vcl::TMenuItem* mNova = nullptr;
    vcl::TMenuItem* mPauza = nullptr;
    vcl::TMenuItem* mTOPList = nullptr;
    vcl::TMenuItem* mKonec = nullptr;
    vcl::TMenuItem* Monosti1 = nullptr;
    vcl::TMenuItem* mHudba = nullptr;
    vcl::TMenuItem* mZvuky = nullptr;
    vcl::TMenuItem* mSkin = nullptr;
    vcl::TMenuItem* mLevely = nullptr;
    vcl::TMenuItem* mFPS = nullptr;
    vcl::TMenuItem* mHelpik = nullptr;
    vcl::TMenuItem* mNapoveda = nullptr;
    vcl::TMenuItem* mOhre = nullptr;
    vcl::TMenuItem* CheatMenu1 = nullptr;
    vcl::TMenuItem* Novylevel1 = nullptr;
    vcl::TMenuItem* Dokoncitslovo1 = nullptr;

    // Event handlers; every one is entered through vcl::Dispatch.
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void DXTimerTimer(int LagCount);
    void mtrxTextScrollDone();
    void mNovaClick();
    void mPauzaClick();
    void mTOPListClick();
    void mKonecClick();
    void mHudbaClick();
    void mZvukyClick();
    void MediaPlayerNotify();
    void mSkinClick();
    void mLevelyClick();
    void mFPSClick();
    void mNapovedaClick();
    void mOhreClick();
    void Novylevel1Click();
    void Dokoncitslovo1Click();

    // What the message loop does the first time it shows the window: FormShow, then the
    // window comes up centred on the desktop. Runs once; later calls do nothing.
    void ShowFirst();

    // Tests: the folder (with a trailing '/') that FormCreate takes as ProgramDir in place of
    // the executable's folder. Empty: the executable's folder.
    static void SetProgramDirOverride(std::string dir);

    // The tick's input-step phase: True when the next tick that can draw reads the input.
    bool InputTick() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComponents();
    void CreateMenu();
    void WireEvents();
    void CenterOnDesktop();

    // FormCreate's steps.
    void LoadBaseGraphics();
    void LoadSoundEffects();
    void ListMusicFiles();

    // The tick's steps.
    void SetTickCaption();
    void DrawScreen();
    void DrawNumbers();
    void DrawLives();
    void DrawWord();
    void DrawField();
    void DrawBins();
    void InputStep();
    void TakePassedTicks();
    int QuietTicksAhead();

    void SetCaptionIfChanged(const QString& caption);
    void SwitchSoundEffectsOff();

    // What rows 1 to 13 of the screen are drawn from, as the tick drew them. A tick whose
    // input or fall step changed it leaves a frame that the next tick draws anew.
    struct Scene {
        uint8_t board[12][18] = {};
        uint8_t leftBin[9] = {};
        uint8_t rightBin[9] = {};
        bool leftBinClosed = false;
        bool rightBinClosed = false;
        std::string word;
        uint8_t wordLen = 0;
        int32_t score = 0;
        int32_t highScore = 0;
        uint16_t blocksLeft = 0;
        uint8_t level = 0;
        uint8_t lives = 0;
        bool operator==(const Scene&) const = default;
    };
    static void TakeScene(Scene& scene);

    std::unique_ptr<rtl::NamedMutex> mutex_;
    Scene drawn_;
    Scene afterTick_;
    bool inputTick_ = false;
    bool shown_ = false;
    int captionFps_ = -1;
    QString fpsCaption_;
};

extern TfrmMain* frmMain;

// The program: application title, the six windows in their order, the message loop.
int SypanoProgramMain(int argc, char** argv);
