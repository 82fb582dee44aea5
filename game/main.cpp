#include "game/main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/gamecalls.h"
#include "game/mainformcalls.h"
#include "game/misc.h"
#include "game/readahead.h"
#include "game/skin.h"
#include "game/spravalevelu.h"
#include "game/spravalevelu_form.h"
#include "game/toplist.h"
#include "platform/rtl/files.h"
#include "platform/rtl/namedmutex.h"
#include "platform/rtl/qcp1250.h"
#include "platform/rtl/strtoint.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/menu.h"
#include "platform/vcl/windowborder.h"
#include "platform/vr/matrix.h"

TfrmMain* frmMain = nullptr;

namespace {

std::string ProgramDirOverride;

const QString Title = QStringLiteral("Talvo's Sypano");
const QString PauseTitle = QStringLiteral("Talvo's Sypano - PAUZA");
const QString NumberFont = QStringLiteral("Arial");

// Picture items of a skin.
constexpr int BackgroundItem = 0;
constexpr int LifeItem = 1;
constexpr int LetterItem = 2;
constexpr int SpecialItem = 3;
constexpr int BinFullItem = 4;
constexpr int MaskItem = 5;

constexpr int FieldX = 42;
constexpr int Cell = 15;
constexpr int RightBinX = 233;
constexpr int BinBottomY = 226;

// A skin with fewer pictures than the screen needs still plays: what is missing is not drawn.
void DrawItem(int item, int x, int y, int pattern)
{
    if (item >= frmMain->DXImageListGame.Count())
        return;
    frmMain->DXDraw->Draw(frmMain->DXImageListGame, item, x, y, pattern);
}

// Where the mask is opaque and as tall as the surface it hides the background wholly, so the
// background is drawn only beside it: the same pixels for a good deal less copying.
void DrawBackgroundBesideMask(int maskX)
{
    const dx::PictureList& list = frmMain->DXImageListGame;
    dx::TDXDraw& draw = *frmMain->DXDraw;
    constexpr int width = dx::TDXDraw::kWidth;
    constexpr int height = dx::TDXDraw::kHeight;
    const bool hides = MaskItem < list.Count() && list.IsOpaque(MaskItem, 0)
                       && list.Items(MaskItem).PatternRect(0).height() >= height;
    if (BackgroundItem >= list.Count() || !hides) {
        DrawItem(BackgroundItem, 0, 0, 0);
        return;
    }
    const int maskRight = maskX + list.Items(MaskItem).PatternRect(0).width();
    draw.DrawWithin(list, BackgroundItem, 0, 0, 0, QRect(0, 0, std::max(0, maskX), height));
    draw.DrawWithin(list, BackgroundItem, 0, 0, 0,
                    QRect(QPoint(std::max(0, maskRight), 0), QPoint(width - 1, height - 1)));
}

void DrawTile(uint8_t kind, int x, int y)
{
    if (kind >= 1 && kind <= 26)
        DrawItem(LetterItem, x, y, kind - 1);
    else if (kind >= misc::bkExtraLife && kind <= misc::bkBinClearer)
        DrawItem(SpecialItem, x, y, kind - misc::bkExtraLife);
}

// The field's cell (column, row) on the play surface.
int CellX(int column)
{
    return FieldX + Cell * column;
}

int CellY(int row)
{
    return Cell * row;
}

// The word's columns begin this many pixels right of column 0.
int WordOffset()
{
    return Cell * (misc::BoardColumns - misc::CurrentWordLen);
}

// The number as the tick writes it; short enough to stay in the string's own buffer.
std::string Decimal(int32_t value)
{
    char digits[12];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, end.ptr);
}

std::string BaseGraphicsPath(const std::string& programDir)
{
    return programDir + "data/screen.src";
}

std::string SoundEffectsPath(const std::string& programDir)
{
    return programDir + "data/sounds/sfx.qvs";
}

void ShowMissingBaseGraphics()
{
    vcl::Application::MessageBox(
        QStringLiteral("Nepodařilo se otevřít soubor se základní grafikou!\rZkontrolujte instalaci!"),
        QStringLiteral("Chyba"), vcl::MB_OK | vcl::MB_ICONERROR);
}

void ShowJumpRefused(const QString& text)
{
    vcl::Application::MessageBox(text, QStringLiteral("Chyba"), vcl::MB_OK | vcl::MB_ICONERROR);
}

// A jump reads only the levels of the loaded set; 0 starts a new game and needs a set too.
bool JumpTargetLoaded(uint8_t level, int32_t typed)
{
    const int count = spravalevelu::LevelCount;
    if (count == 0) {
        ShowJumpRefused(QStringLiteral("Není načtena žádná sada levelů."));
        return false;
    }
    if (level > count) {
        ShowJumpRefused(QStringLiteral("Level %1 v načtené sadě není. Zadejte číslo od 1 do %2.")
                            .arg(typed)
                            .arg(count));
        return false;
    }
    return true;
}

} // namespace

// ---- The window ----

TfrmMain::TfrmMain()
{
    frmMain = this;
    setWindowTitle(Title);
    vcl::SetFixedSingleBorder(this);
    CreateComponents();
    CreateMenu();
    WireEvents();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    vcl::Dispatch([this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    // The window's own closing still reports the input's change; the tick's phase that the
    // wake asks for is gone with the window.
    QObject::disconnect(DXInput, nullptr, DXTimer, nullptr);
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::CreateComponents()
{
    auto* client = new QWidget(this);
    client->setFixedSize(400, 330);
    client->setAutoFillBackground(true);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    setCentralWidget(client);

    DXDraw = new dx::TDXDraw(client);
    DXDraw->setGeometry(0, 0, 400, 300);
    DXDraw->setCursor(Qt::BlankCursor);
    DXDraw->setFocusPolicy(Qt::NoFocus);

    mtrxText = new vr::TVrMatrix(client);
    mtrxText->setGeometry(9, 304, 382, 20);
    mtrxText->SetLeds(24);
    mtrxText->SetTimeInterval(250);
    mtrxText->SetPaletteLow(QColor(128, 128, 0));
    mtrxText->SetPaletteHigh(QColor(255, 255, 0));
    mtrxText->setFocusPolicy(Qt::NoFocus);
    mtrxText->SetAutoScroll(false);   // empty and still until the skin brings its messages

    DXTimer = new dx::TDXTimer(this);
    DXTimer->SetInterval(40);
    DXTimer->SetActiveOnly(true);
    DXTimer->SetEnabled(false);

    DXInput = new dx::TDXInput(this);

    // The sound output opens before the wave list is loaded, so its items are made playable
    // as they are read.
    DXSound = new dx::TDXSound(this);
    DXWaveList.SetOutput(DXSound);
    MediaPlayer = new dx::TMediaPlayer(this);
}

void TfrmMain::CreateMenu()
{
    auto handler = [this](void (TfrmMain::*click)()) {
        // A command may change what the next tick shows: the timer wakes for it.
        return [this, click] {
            vcl::Dispatch([this, click] { (this->*click)(); });
            DXTimer->Wake();
        };
    };
    menuMain = new vcl::TMainMenu(this);
    menuMain->SetKeyboardHome(DXDraw);

    mHra = menuMain->AddSubmenu(QStringLiteral("&Hra"));
    mNova = mHra->AddItem(QStringLiteral("&Nová"), QKeySequence(Qt::Key_F2), handler(&TfrmMain::mNovaClick));
    mPauza = mHra->AddItem(QStringLiteral("&Pauza"), QKeySequence(Qt::Key_P), handler(&TfrmMain::mPauzaClick));
    mPauza->SetCheckable(true);
    mPauza->SetEnabled(false);
    mHra->AddSeparator();
    mTOPList = mHra->AddItem(QStringLiteral("Zobrazit &TOP-List"), QKeySequence(Qt::Key_T),
                             handler(&TfrmMain::mTOPListClick));
    mHra->AddSeparator();
    mKonec = mHra->AddItem(QStringLiteral("&Konec"), QKeySequence(Qt::ALT | Qt::Key_F4),
                           handler(&TfrmMain::mKonecClick));

    Monosti1 = menuMain->AddSubmenu(QStringLiteral("&Možnosti"));
    mHudba = Monosti1->AddItem(QStringLiteral("Hrát &hudbu"), QKeySequence(Qt::Key_F6),
                               handler(&TfrmMain::mHudbaClick));
    mHudba->SetCheckable(true);
    mHudba->SetChecked(true);
    mZvuky = Monosti1->AddItem(QStringLiteral("Hrát &zvuky"), QKeySequence(Qt::Key_F7),
                               handler(&TfrmMain::mZvukyClick));
    mZvuky->SetCheckable(true);
    mZvuky->SetChecked(true);
    Monosti1->AddSeparator();
    mSkin = Monosti1->AddItem(QStringLiteral("Vybrat &skin..."), QKeySequence(Qt::Key_S),
                              handler(&TfrmMain::mSkinClick));
    mLevely = Monosti1->AddItem(QStringLiteral("Vybrat &levely..."), QKeySequence(Qt::Key_L),
                                handler(&TfrmMain::mLevelyClick));
    Monosti1->AddSeparator();
    mFPS = Monosti1->AddItem(QStringLiteral("Zobrazit &FPS"), QKeySequence(Qt::Key_F),
                             handler(&TfrmMain::mFPSClick));
    mFPS->SetCheckable(true);
    mFPS->SetChecked(false);

    mHelpik = menuMain->AddSubmenu(QStringLiteral("&Nápověda"));
    mNapoveda = mHelpik->AddItem(QStringLiteral("Nápo&věda"), QKeySequence(Qt::Key_F1),
                                 handler(&TfrmMain::mNapovedaClick));
    mHelpik->AddSeparator();
    mOhre = mHelpik->AddItem(QStringLiteral("&O hře..."), QKeySequence(), handler(&TfrmMain::mOhreClick));

    CheatMenu1 = menuMain->AddSubmenu(QStringLiteral("Cheat Menu"));
    CheatMenu1->SetVisible(false);
    Novylevel1 = CheatMenu1->AddItem(QStringLiteral("Novy level"),
                                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
                                     handler(&TfrmMain::Novylevel1Click));
    Dokoncitslovo1 = CheatMenu1->AddItem(QStringLiteral("Skocit do levelu"),
                                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
                                         handler(&TfrmMain::Dokoncitslovo1Click));
}

void TfrmMain::WireEvents()
{
    DXTimer->OnTimer = [this](int lagCount) { vcl::Dispatch([this, lagCount] { DXTimerTimer(lagCount); }); };
    // A key pressed or let go, or the window's activity changed: the next input step may read
    // something new. Only every second tick reads the input; one that reads none may still pass.
    connect(DXInput, &dx::TDXInput::Changed, DXTimer, [this] { DXTimer->WakeWithin(InputTick() ? 1 : 2); });
    mtrxText->OnScrollDone = [this] { vcl::Dispatch([this] { mtrxTextScrollDone(); }); };
    MediaPlayer->OnNotify = [this] { vcl::Dispatch([this] { MediaPlayerNotify(); }); };
}

void TfrmMain::SetProgramDirOverride(std::string dir)
{
    ProgramDirOverride = std::move(dir);
}

// ---- Start-up ----

// A collection file that exists but cannot be read is reported, and start-up goes on with the
// next step, so the sound state, the music list and their menu items always match.
void TfrmMain::FormCreate()
{
    mutex_ = std::make_unique<rtl::NamedMutex>("TalvosSypano1");
    misc::ProgramDir = ProgramDirOverride.empty() ? rtl::ExecutableDir() : ProgramDirOverride;
    skin::SkinName = "new";
    spravalevelu::LevelSetName = "new";
    vcl::Dispatch([this] { LoadBaseGraphics(); });
    vcl::Dispatch([this] { LoadSoundEffects(); });
    vcl::Dispatch([this] { ListMusicFiles(); });
}

void TfrmMain::LoadBaseGraphics()
{
    const std::string path = BaseGraphicsPath(misc::ProgramDir);
    if (!rtl::FileExists(path))
        ShowMissingBaseGraphics();
    else if (!readahead::TakePictures(path, DXImageListMisc))
        DXImageListMisc.LoadFromFile(path);
}

// A sound file that cannot be read leaves the effects off, as a missing one does.
void TfrmMain::LoadSoundEffects()
{
    const std::string path = SoundEffectsPath(misc::ProgramDir);
    if (!rtl::FileExists(path)) {
        SwitchSoundEffectsOff();
        return;
    }
    try {
        if (!readahead::TakeWaves(path, DXWaveList))
            DXWaveList.LoadFromFile(path);
    } catch (...) {
        DXWaveList.Clear();
        SwitchSoundEffectsOff();
        throw;
    }
    misc::SoundsLoaded = true;
}

void TfrmMain::SwitchSoundEffectsOff()
{
    mZvuky->SetEnabled(false);
    mZvuky->SetChecked(false);
    misc::SoundsLoaded = false;
}

void TfrmMain::ListMusicFiles()
{
    misc::MusicFiles.clear();
    rtl::TSearchRec rec;
    if (rtl::FindFirst(misc::ProgramDir + "data/music/*.mid", rec) != 0) {
        mHudba->SetChecked(false);
        mHudba->SetEnabled(false);
    } else {
        do
            misc::MusicFiles.push_back(rec.Name);
        while (rtl::FindNext(rec) == 0);
    }
    rtl::FindClose(rec);
}

void TfrmMain::FormShow()
{
    if (frmAbout)
        frmAbout->ShowModal();
    misc::CurrentLevel = 0;
    skin::LoadSkin();
    if (mHudba->Checked())
        misc::PlayRandomMusic();
}

void TfrmMain::ShowFirst()
{
    if (shown_)
        return;
    shown_ = true;
    vcl::Dispatch([this] { FormShow(); });
    CenterOnDesktop();
    show();
}

void TfrmMain::CenterOnDesktop()
{
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    move(desktop.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

// ---- Commands ----

// Without a loaded level set there is nothing to play: no game starts.
void TfrmMain::mNovaClick()
{
    spravalevelu::LoadLevelSet(false);
    if (spravalevelu::LevelCount == 0)
        return;
    misc::StartLevel(0);
    mPauza->SetEnabled(true);
}

void TfrmMain::mPauzaClick()
{
    if (mPauza->Checked()) {
        mPauza->SetChecked(false);
        if (misc::CurrentLevel > 0)
            DXTimer->SetEnabled(true);
        SetCaptionIfChanged(Title);
        mtrxText->SetAutoScroll(true);
    } else {
        mPauza->SetChecked(true);
        DXTimer->SetEnabled(false);
        SetCaptionIfChanged(PauseTitle);
        mtrxText->SetAutoScroll(false);
    }
}

void TfrmMain::mTOPListClick()
{
    frmTopList->ShowModal();
}

void TfrmMain::mKonecClick()
{
    close();
}

// Switching on always starts a new random track from its beginning; nothing is resumed.
void TfrmMain::mHudbaClick()
{
    if (mHudba->Checked()) {
        mHudba->SetChecked(false);
        MediaPlayer->Stop();
    } else {
        mHudba->SetChecked(true);
        misc::PlayRandomMusic();
    }
}

// An effect that is sounding plays to its end; the next one finds the new state.
void TfrmMain::mZvukyClick()
{
    mZvuky->SetChecked(!mZvuky->Checked());
}

// A track that ended, with music on, is followed by a new draw. The end of a stopped track
// finds music off, and one that a new track cut off finds the player playing: neither starts
// anything.
void TfrmMain::MediaPlayerNotify()
{
    dx::TMediaPlayer* player = MediaPlayer;
    if (player->Mode() == dx::TMPModes::mpStopped && mHudba->Checked())
        misc::PlayRandomMusic();
    player->SetNotify(true);
}

// The choosers do not pause: a running level goes on behind them.
void TfrmMain::mSkinClick()
{
    frmSkin->ShowModal();
}

void TfrmMain::mLevelyClick()
{
    frmLevely->ShowModal();
}

void TfrmMain::mFPSClick()
{
    mFPS->SetChecked(!mFPS->Checked());
}

void TfrmMain::mNapovedaClick()
{
    OpenHelpPage();
}

// A level that was paused already stays paused behind the window and after it.
void TfrmMain::mOhreClick()
{
    const bool wasRunning = !mPauza->Checked();
    if (wasRunning)
        mPauzaClick();
    frmAbout->ShowModal();
    if (wasRunning)
        mPauzaClick();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    bool answered = false;
    vcl::Dispatch([&] {
        FormCloseQuery(canClose);
        answered = true;
    });
    if (answered && canClose)
        event->accept();
    else
        event->ignore();
}

// As with the about window, a level that was paused already stays paused.
void TfrmMain::FormCloseQuery(bool& CanClose)
{
    const bool wasRunning = !mPauza->Checked();
    if (wasRunning)
        mPauzaClick();
    const int answer = vcl::Application::MessageBox(QStringLiteral("Opravdu chcete tuto hru ukončit?"),
                                                    QStringLiteral("Konec?"),
                                                    vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    if (answer != vcl::IDYES) {
        CanClose = false;
        if (wasRunning)
            mPauzaClick();
        return;
    }
    CanClose = false;   // until the top list is written, or the player quits without it
    if (misc::CurrentLevel > 0)
        KonecLevelu::otevri(emGameOver);
    if (!toplist::SaveTopListAtClose()) {
        if (wasRunning)
            mPauzaClick();
        return;
    }
    CanClose = true;
}

// Only a running level can be ended.
void TfrmMain::Novylevel1Click()
{
    if (misc::CurrentLevel == 0)
        return;
    misc::EndLevel(15);
}

void TfrmMain::Dokoncitslovo1Click()
{
    const QString text = vcl::Application::InputBox(QStringLiteral("Level"), QStringLiteral("Level:"), QString());
    const int32_t typed = rtl::StrToInt(rtl::FromQString(text));
    const auto level = static_cast<uint8_t>(typed);
    if (!JumpTargetLoaded(level, typed))
        return;
    misc::StartLevel(level);
}

void TfrmMain::mtrxTextScrollDone()
{
    skin::NextSkinText();
}

// ---- The tick ----

void TfrmMain::DXTimerTimer(int /*LagCount*/)
{
    TakePassedTicks();
    // 1. Nothing at all while the surface cannot be drawn on.
    if (!DXDraw->CanDraw())
        return;
    // 2. The caption.
    SetTickCaption();
    // 3. The screen from the state.
    DrawScreen();
    TakeScene(drawn_);
    // 4. The input, every second tick.
    InputStep();
    // 5. The fall step, which draws the falling block.
    misc::FallStep();
    // A game that ended in this tick has cleared the screen: that is what stays shown.
    if (misc::CurrentLevel == 0 && !DXTimer->Enabled())
        return;
    // 6. The frame.
    DXDraw->Flip();
    DXTimer->PassTicks(QuietTicksAhead());
}

// The ticks that the frame timer passed over were ticks that change nothing but the input
// step's phase, which turns at every tick that can draw.
void TfrmMain::TakePassedTicks()
{
    if (DXTimer->TakePassedTicks() % 2 != 0)
        inputTick_ = !inputTick_;
}

bool TfrmMain::InputTick() const
{
    return DXTimer->PassedTicks() % 2 != 0 ? !inputTick_ : inputTick_;
}

void TfrmMain::TakeScene(Scene& scene)
{
    static_assert(sizeof scene.board == sizeof misc::Board && sizeof scene.leftBin == sizeof misc::LeftBin);
    std::memcpy(scene.board, misc::Board, sizeof scene.board);
    std::memcpy(scene.leftBin, misc::LeftBin, sizeof scene.leftBin);
    std::memcpy(scene.rightBin, misc::RightBin, sizeof scene.rightBin);
    scene.leftBinClosed = misc::LeftBinClosed;
    scene.rightBinClosed = misc::RightBinClosed;
    scene.word = misc::CurrentWord;
    scene.wordLen = misc::CurrentWordLen;
    scene.score = misc::Score;
    scene.highScore = misc::HighScore;
    scene.blocksLeft = misc::BlocksLeft;
    scene.level = misc::CurrentLevel;
    scene.lives = misc::Lives;
}

// How many of the next ticks would change nothing, so that the frame timer may pass over them.
// Such a tick finds the frame just shown to be the one it draws, its caption stays, its fall
// step is not due, and its input step, if it has one, reads nothing and so moves nothing. The
// first tick that may do more ends the count: one whose clock may be past the fall step's
// moment, or one that reads the input while a poll could find something. After a tick whose
// own steps changed what the screen is drawn from, or with the frame rate in the caption, the
// next tick is called.
int TfrmMain::QuietTicksAhead()
{
    // A tick comes this late at most, as the timer sees it; one that could come later than
    // this after the fall step's moment is called, not passed.
    constexpr int64_t kLatenessMs = 2;
    constexpr int kMostTicks = 250;
    if (mFPS->Checked() || !DXDraw->CanDraw())
        return 0;
    TakeScene(afterTick_);
    if (!(afterTick_ == drawn_))
        return 0;
    const int64_t now = rtl::DateTimeToMs(rtl::Now());
    const int64_t fallAfter = misc::FallStepDueAfterMs();
    const bool steeringQuiet = misc::QuietSteeringChangesNothing();
    const int64_t pollReadsIn = DXInput->MsUntilPollReads();
    int quiet = 0;
    for (int n = 1; n <= kMostTicks; ++n) {
        const int64_t ahead = DXTimer->MsToTick(n) + kLatenessMs;
        if (now + ahead > fallAfter)
            break;
        // Tick n reads the input when inputTick_ says the next tick does and n is odd, or it
        // says not and n is even.
        const bool readsInput = (n % 2 == 1) == inputTick_;
        if (readsInput && !(steeringQuiet && ahead < pollReadsIn))
            break;
        quiet = n;
    }
    return quiet;
}

void TfrmMain::SetCaptionIfChanged(const QString& caption)
{
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

// The frame-rate caption is made anew only when the rate changes, so a steady tick allocates
// nothing.
void TfrmMain::SetTickCaption()
{
    if (!mFPS->Checked()) {
        SetCaptionIfChanged(Title);
        return;
    }
    const int fps = DXTimer->FrameRate();
    if (fps != captionFps_ || fpsCaption_.isEmpty()) {
        captionFps_ = fps;
        fpsCaption_ = QStringLiteral("Talvo's Sypano %1 fps").arg(fps);
    }
    SetCaptionIfChanged(fpsCaption_);
}

void TfrmMain::DrawScreen()
{
    const int A = WordOffset();
    DrawBackgroundBesideMask(A - 118);
    DrawItem(MaskItem, A - 118, 0, 0);
    if (misc::LeftBinClosed)
        DrawItem(BinFullItem, A + 32, 60, 0);
    if (misc::RightBinClosed)
        DrawItem(BinFullItem, 221, 60, 0);
    DrawNumbers();
    DrawLives();
    DrawWord();
    DrawField();
    DrawBins();
}

void TfrmMain::DrawNumbers()
{
    dx::SurfaceCanvas& canvas = DXDraw->Canvas();
    canvas.SetFont(NumberFont, 12, true);
    canvas.SetColor(vcl::clNavy);
    canvas.SetBrushClear(true);
    canvas.TextOut(277, 124, Decimal(misc::Score));
    canvas.TextOut(277, 164, Decimal(misc::BlocksLeft));
    canvas.TextOut(326, 220, Decimal(misc::CurrentLevel));
    canvas.TextOut(277, 261, Decimal(misc::HighScore));
    canvas.Release();
}

void TfrmMain::DrawLives()
{
    for (int i = 1; i <= misc::Lives; ++i)
        DrawItem(LifeItem, 275 + 22 * (i - 1), 200, 0);
}

void TfrmMain::DrawWord()
{
    const int A = WordOffset();
    const int length = std::min<int>(misc::CurrentWordLen, static_cast<int>(misc::CurrentWord.size()));
    for (int i = 0; i < length; ++i) {
        const char ch = misc::CurrentWord[static_cast<size_t>(i)];
        const int x = A + FieldX + Cell * i;
        // A word longer than the field shows what stands below the field: its last letters.
        if (ch >= 'A' && ch <= 'Z' && x >= FieldX)
            DrawItem(LetterItem, x, 275, ch - 'A');
    }
}

void TfrmMain::DrawField()
{
    for (int c = 0; c < misc::BoardColumns; ++c)
        for (int r = 0; r < misc::BoardRows; ++r)
            if (misc::Board[c][r] != 0)
                DrawItem(LetterItem, CellX(c), CellY(r), misc::Board[c][r] - 1);
}

void TfrmMain::DrawBins()
{
    const int leftX = WordOffset() + 16;
    for (int s = 0; s < misc::BinSlots; ++s) {
        const int y = BinBottomY - Cell * s;
        if (misc::LeftBin[s] != 0)
            DrawTile(misc::LeftBin[s], leftX, y);
        if (misc::RightBin[s] != 0)
            DrawTile(misc::RightBin[s], RightBinX, y);
    }
}

// Reads the input every second tick; the moves themselves are the rules'.
void TfrmMain::InputStep()
{
    // 1. Every second tick only.
    if (!inputTick_) {
        inputTick_ = true;
        return;
    }
    inputTick_ = false;
    // 2. The poll.
    DXInput->Poll();
    // 3.-7. The sideways moves, the fall speed and the throws.
    misc::SteerBlock(DXInput->Right(), DXInput->Left(), DXInput->Down());
}

// ---- The calls the rules make into the window ----

namespace mainform {

// A level start ends a pause, so the mark, the caption and the strip never say "paused"
// while a level runs.
void SetDXTimerEnabled(bool enabled)
{
    if (enabled && frmMain->mPauza->Checked())
        frmMain->mPauzaClick();
    frmMain->DXTimer->SetEnabled(enabled);
    // A level that starts while one runs shows a new screen at the next tick.
    frmMain->DXTimer->Wake();
}

bool DXTimerEnabled()
{
    return frmMain->DXTimer->Enabled();
}

// Also a cell outside the field, where a block pushed off it stands.
void DrawBlock(uint8_t kind, int column, int row)
{
    DrawTile(kind, CellX(column), CellY(row));
}

bool SoundEffectsChecked()
{
    return frmMain->mZvuky->Checked();
}

// A sound file with fewer effects than the game plays leaves the missing ones silent.
void StartWave(int n)
{
    if (n >= 0 && n < frmMain->DXWaveList.Count())
        frmMain->DXWaveList.Play(n);
}

void SetMediaPlayerFileName(const std::string& fileName)
{
    frmMain->MediaPlayer->FileName = fileName;
}

void OpenMediaPlayer()
{
    frmMain->MediaPlayer->Open();
}

void PlayMediaPlayer()
{
    frmMain->MediaPlayer->Play();
}

// ---- The calls the other windows make into the main window ----

const dx::PictureItem& BasePicture(int item)
{
    return frmMain->DXImageListMisc.Items(item);
}

void LoadSkinPictures(const std::string& path)
{
    frmMain->DXImageListGame.LoadFromFile(path);
}

void SetStripText(const std::string& text)
{
    frmMain->mtrxText->SetText(text);
}

void SetStripScrolling(bool on)
{
    frmMain->mtrxText->SetAutoScroll(on);
}

void SetPauseEnabled(bool enabled)
{
    frmMain->mPauza->SetEnabled(enabled);
}

void ClearPlayArea()
{
    dx::TDXDraw* draw = frmMain->DXDraw;
    if (!draw->CanDraw())
        return;
    draw->Fill(0);
    draw->Flip();
}

} // namespace mainform

// ---- The program ----

int SypanoProgramMain(int argc, char** argv)
{
    // The main window's start-up reads these first of all; the reading starts before the
    // toolkit's own start-up, so that it is done by then.
    const std::string programDir = rtl::ExecutableDir();
    readahead::Start(BaseGraphicsPath(programDir), SoundEffectsPath(programDir));
    vcl::Application::Initialize(argc, argv);
    vcl::Application::SetTitle(Title);

    auto* main = new TfrmMain;
    frmAbout = new TfrmAbout;
    frmSkin = new TfrmSkin;
    frmLevely = new TfrmLevely;
    frmTopList = new TfrmTopList;
    frmKonecLevelu = new TfrmKonecLevelu;

    QTimer::singleShot(0, main, [main] { main->ShowFirst(); });
    const int result = vcl::Application::Run();

    delete frmKonecLevelu;
    delete frmTopList;
    delete frmLevely;
    delete frmSkin;
    delete frmAbout;
    delete main;
    readahead::Stop();
    return result;
}
