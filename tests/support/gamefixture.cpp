/*
 * Test fixtures that build the game's windows, its data files and its dialog answers.
 * fixture::GameWindows gives each test a temporary program folder, installs message-box and
 * input-box hooks that log into the shared Boxes and Prompts and answer from BoxAnswer and
 * Answers, then creates the windows with in-memory graphics. GameTest writes real data files under
 * its own temporary folder through collwriter, creates the windows with a 5 ms timer that leaves
 * each modal window the way a player would, and drives play by keys, a fixed clock and direct
 * timer ticks. Each TearDown destroys the windows, removes the hooks and resets the shared game
 * state.
 */
#include "tests/support/gamefixture.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "assets/collwriter/bitmapfile.h"
#include "assets/collwriter/collection.h"
#include "assets/collwriter/wavefile.h"
#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/skin.h"
#include "game/spravalevelu.h"
#include "game/spravalevelu_form.h"
#include "game/toplist.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/application.h"
#include "platform/vcl/menu.h"
#include "platform/vr/hotimage.h"
#include "shared/scrambledtext.h"
#include "tests/support/midifixture.h"

namespace fixtureskin {
// Every skin piece gets a distinct colour, so a test can tell from a frame's pixel which piece was
// drawn; e.g. Letter(25) is qRgb(100, 100, 200).
QRgb Background() { return qRgb(20, 30, 40); }
QRgb Life() { return qRgb(250, 10, 10); }
QRgb Letter(int pattern) { return qRgb(100, 4 * pattern, 200); }
QRgb Special(int pattern) { return qRgb(10, 200, 8 * pattern); }
QRgb BinFull() { return qRgb(255, 128, 0); }
QRgb Mask() { return qRgb(60, 60, 60); }
} // namespace fixtureskin

namespace {

// A picture of `patterns` solid 15 x 15 tiles side by side, or one solid picture.
collwriter::PictureItemDescription SolidItem(const std::string& name, int width, int height,
                                      const std::vector<QRgb>& colours, int patternWidth = 0)
{
    collwriter::Pixels pixels;
    pixels.Width = width;
    pixels.Height = height;
    pixels.Rgb.resize(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With patternWidth 15, pixel x = 37 falls in tile 2 and takes colours[2]; with
            // patternWidth 0 every pixel uses colours[0], so colours needs at least width /
            // patternWidth entries.
            const size_t tile = patternWidth > 0 ? static_cast<size_t>(x / patternWidth) : 0;
            // The mask keeps only the RGB bits and drops the alpha byte that qRgb sets.
            pixels.Rgb[static_cast<size_t>(y * width + x)] = colours[tile] & 0xFFFFFFu;
        }
    collwriter::PictureItemDescription item;
    item.Name = name;
    item.PatternWidth = patternWidth > 0 ? patternWidth : width;
    item.PatternHeight = height;
    item.Transparent = false;
    item.PictureData = collwriter::TBitmapData(collwriter::BmpFile(pixels));
    return item;
}

std::vector<QRgb> Colours(int n, QRgb (*of)(int))
{
    std::vector<QRgb> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back(of(i));
    return colours;
}

} // namespace

namespace fixture {

int DefaultAnswer(int flags)
{
    // The low four bits select the button set: a yes/no question is answered No, any other box OK,
    // unless a test supplies its own answer.
    return (flags & 0x0F) == vcl::MB_YESNO ? int(vcl::IDNO) : int(vcl::IDOK);
}

void CreateGameWindows()
{
    new TfrmMain;
    frmAbout = new TfrmAbout;
    frmSkin = new TfrmSkin;
    frmLevely = new TfrmLevely;
    frmTopList = new TfrmTopList;
    frmKonecLevelu = new TfrmKonecLevelu;
}

void DestroyGameWindows()
{
    // Windows are freed in reverse order of creation, and each pointer is cleared so checks such
    // as ShownChooser's see no freed window.
    delete frmKonecLevelu;
    frmKonecLevelu = nullptr;
    delete frmTopList;
    frmTopList = nullptr;
    delete frmLevely;
    frmLevely = nullptr;
    delete frmSkin;
    frmSkin = nullptr;
    delete frmAbout;
    frmAbout = nullptr;
    delete frmMain;
}

namespace {
// Created in GameWindows::SetUp and deleted in TearDown; ProgramDir dereferences it, so it may
// only be called between the two.
QTemporaryDir* programFolder = nullptr;
// QPointer turns null once a timer has deleted itself, so CancelPendingActions deletes only timers
// that still exist.
std::vector<QPointer<QTimer>> pendingActions;
} // namespace

std::string ProgramDir()
{
    return programFolder->path().toStdString() + "/";
}

void ClearBoxes()
{
    // Pending polls are cancelled first, so none fires into the state cleared below.
    CancelPendingActions();
    Boxes.clear();
    Prompts.clear();
    Answers.clear();
    BoxAnswer = nullptr;
}

// Drops the actions whose window never came, so none of them acts in a later test.
void CancelPendingActions()
{
    for (QPointer<QTimer>& poll : pendingActions)
        delete poll.data();
    pendingActions.clear();
}

void WhenShown(QWidget* window, std::function<void()> action)
{
    // Polls every 5 ms until the window is visible, then runs the action once; after 5 seconds
    // without the window it records a test failure and the action never runs.
    auto* poll = new QTimer;
    pendingActions.push_back(poll);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, window, action, started] {
        if (!window->isVisible()) {
            if (started->elapsed() > 5000) {
                poll->deleteLater();
                ADD_FAILURE() << "the window was never shown";
            }
            return;
        }
        // Stopping before the action keeps the poll from firing again if the action opens a modal
        // loop; deleteLater is used because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(5);
}

void CloseWhenShown(vcl::TForm* window)
{
    WhenShown(window, [window] { window->Close(); });
}

dx::PictureItem Picture(int width, int height, QColor color, const char* pictureClass)
{
    dx::PictureItem item;
    item.PictureClass = pictureClass;
    item.Picture = QImage(width, height, QImage::Format_RGB32);
    item.Picture.fill(color);
    return item;
}

void GiveBaseGraphics()
{
    // Item 0 is 300 x 300 and item 1 is 250 x 300, the same sizes as "about" and "toplist" in
    // WriteBaseGraphics.
    auto& items = frmMain->DXImageListMisc.AllItems();
    items.clear();
    items.push_back(Picture(300, 300, QColor(200, 40, 40)));
    items.push_back(Picture(250, 300, QColor(250, 250, 210)));
}

void GameWindows::SetUp()
{
    // The folder must exist before ProgramDir is read, and the hooks must be set before the
    // windows are built; ClearBoxes comes last to drop anything logged during construction.
    programFolder = new QTemporaryDir;
    TfrmMain::SetProgramDirOverride(ProgramDir());
    vcl::SetMessageBoxHook([](const vcl::MessageBoxRequest& r) {
        Boxes.push_back(r);
        return BoxAnswer ? BoxAnswer(r) : DefaultAnswer(r.flags);
    });
    vcl::SetInputBoxHook([](const vcl::InputBoxRequest& r) {
        Prompts.push_back(r);
        // With no queued answer the hook returns false with the initial text; otherwise it hands
        // out Answers in order.
        if (Answers.empty())
            return vcl::InputBoxAnswer{false, r.initial};
        vcl::InputBoxAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    });
    CreateGameWindows();
    GiveBaseGraphics();
    TfrmKonecLevelu::SetAnswerPause(20);
    ClearBoxes();
}

void GameWindows::TearDown()
{
    DestroyGameWindows();
    vcl::SetMessageBoxHook({});
    vcl::SetInputBoxHook({});
    TfrmMain::SetProgramDirOverride({});
    delete programFolder;
    programFolder = nullptr;
}

} // namespace fixture

void GameTest::SetUp()
{
    // Otherwise closing a modal window that is the last visible one would quit the application
    // mid-test.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ASSERT_TRUE(temp_.isValid());
    TfrmMain::SetProgramDirOverride(Dir());
    // GameTest uses no pause, while GameWindows uses 20.
    TfrmKonecLevelu::SetAnswerPause(0);
    vcl::SetMessageBoxHook([this](const vcl::MessageBoxRequest& request) {
        const ShownBox box{request.text, request.caption, request.flags};
        boxes.push_back(box);
        return answer ? answer(box) : fixture::DefaultAnswer(request.flags);
    });
    // Prompts go into windowsShown alongside the modal windows, so a test checks one sequence in
    // order; with nothing typed the hook returns true with the initial text, otherwise false with
    // the next typed string.
    vcl::SetInputBoxHook([this](const vcl::InputBoxRequest& request) {
        windowsShown.push_back(request.caption);
        if (typed.empty())
            return vcl::InputBoxAnswer{true, request.initial};
        const QString text = typed.front();
        typed.erase(typed.begin());
        return vcl::InputBoxAnswer{false, text};
    });
}

void GameTest::TearDown()
{
    fixture::DestroyGameWindows();
    vcl::SetMessageBoxHook({});
    vcl::SetInputBoxHook({});
    // Removes the clock NewGame installed; the shared counters below are zeroed so the next test
    // starts from an empty game.
    rtl::SetClock({});
    TfrmMain::SetProgramDirOverride({});
    misc::CurrentLevel = 0;
    misc::Lives = 0;
    misc::Score = 0;
    spravalevelu::LevelCount = 0;
    skin::SkinTexts.clear();
}

std::string GameTest::Dir() const
{
    return temp_.path().toStdString() + "/";
}

void GameTest::WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    // The path is relative to Dir(), whose trailing slash lets it be appended directly.
    collwriter::SaveBytes(Dir() + relative, bytes);
}

void GameTest::WriteText(const std::string& relative, const std::string& bytes)
{
    WriteBytes(relative, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void GameTest::WriteBaseGraphics()
{
    // These colours differ from GiveBaseGraphics, so a test can tell loaded pictures from the
    // in-memory ones.
    WriteBytes("data/screen.src",
               collwriter::PictureCollectionFile("SCREEN", {SolidItem("about", 300, 300, {qRgb(1, 2, 3)}),
                                                            SolidItem("toplist", 250, 300, {qRgb(4, 5, 6)})}));
}

void GameTest::WriteSounds(int count)
{
    std::vector<collwriter::WaveItemDescription> items;
    for (int i = 0; i < count; ++i) {
        collwriter::WaveItemDescription item;
        item.Name = "sfx" + std::to_string(i);
        // Sound i holds 64 equal samples of 100 * i at 11025 Hz, so sfx0 is silent and sfx2
        // carries the value 200.
        item.Wave = collwriter::PcmWave16Mono(std::vector<int16_t>(64, static_cast<int16_t>(100 * i)), 11025);
        items.push_back(item);
    }
    WriteBytes("data/sounds/sfx.qvs", collwriter::WaveCollectionFile("SFX", items));
}

void GameTest::WriteMusic(const std::vector<std::string>& names, double seconds)
{
    // Creating the folder here means it exists even when names is empty.
    QDir().mkpath(QString::fromStdString(Dir() + "data/music"));
    for (const std::string& name : names)
        WriteBytes("data/music/" + name, ShortMidi(seconds));
}

void GameTest::WriteSkin(const std::string& name, int items)
{
    using namespace fixtureskin;
    std::vector<collwriter::PictureItemDescription> all = {
        SolidItem("background", 400, 300, {Background()}),
        SolidItem("life", 15, 15, {Life()}),
        SolidItem("letters", 15 * 26, 15, Colours(26, Letter), 15),
        SolidItem("specials", 15 * 12, 15, Colours(12, Special), 15),
        SolidItem("binfull", MarkWidth, MarkHeight, {BinFull()}),
        SolidItem("mask", MaskWidth, MaskHeight, {Mask()}),
    };
    // Truncates the list to its first `items` entries; e.g. 4 keeps background, life, letters and
    // specials and leaves out binfull and mask.
    all.resize(static_cast<size_t>(items));
    WriteBytes("data/skins/" + name + ".qvs", collwriter::PictureCollectionFile("SKIN", all));
}

void GameTest::WriteSkinText(const std::string& name, const std::vector<std::string>& messages)
{
    QDir().mkpath(QString::fromStdString(Dir() + "data/skins"));
    WriteScrambledText(Dir() + "data/skins/" + name + ".qvt", messages, TextScrambleByte);
}

// Each word becomes eight lines (word, question, two answers, two empty lines, "1100", block
// count), with "-" between words; {"PES", "KOCKA"} gives 17 lines.
void GameTest::WriteLevelSet(const std::string& name, const std::vector<std::string>& words, int blocks)
{
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        if (!lines.empty())
            lines.push_back("-");
        for (const std::string& line : {word, std::string("Otazka?"), std::string("Ano"), std::string("Ne"),
                                        std::string(), std::string(), std::string("1100"), std::to_string(blocks)})
            lines.push_back(line);
    }
    QDir().mkpath(QString::fromStdString(Dir() + "data/levels"));
    WriteScrambledText(Dir() + "data/levels/" + name + ".qvl", lines, TextScrambleByte);
}

void GameTest::WriteStandardData()
{
    WriteBaseGraphics();
    WriteSounds();
    WriteMusic({"jedna.mid", "dva.mid"});
    WriteSkin("new");
    WriteSkinText("new", {"%CVITEJTE", "DRUHA ZPRAVA"});
    WriteLevelSet("new", {"PES", "KOCKA"});
}

void GameTest::CreateWindows()
{
    fixture::CreateGameWindows();
    frmMain->DXWaveList.SetOutput(&sounds);
    // Parented to frmMain, the timer dies with the main window; every 5 ms it leaves whichever
    // modal window is up.
    auto* closer = new QTimer(frmMain);
    QObject::connect(closer, &QTimer::timeout, frmMain, [this] { CloseModalWindows(); });
    closer->start(5);
}

TChooserForm* GameTest::ShownChooser() const
{
    // The skin chooser is checked first; null means neither chooser is visible.
    if (frmSkin && frmSkin->isVisible())
        return frmSkin;
    if (frmLevely && frmLevely->isVisible())
        return frmLevely;
    return nullptr;
}

// Each modal window is closed once per show, the way a player leaves it.
void GameTest::CloseModalWindows()
{
    // Only one window is handled per tick, taken in the order of these branches.
    if (frmAbout && frmAbout->isVisible()) {
        windowsShown.push_back(QStringLiteral("about"));
        frmAbout->btnHratClick();
    } else if (frmKonecLevelu && frmKonecLevelu->isVisible() && frmKonecLevelu->property("handled").isNull()) {
        // The mark stops the same showing from being clicked again on later ticks while it is
        // still visible; it is cleared once the window hides.
        frmKonecLevelu->setProperty("handled", true);
        // A visible first answer button means a question, and the first answer is chosen.
        const bool question = frmKonecLevelu->vhiOdpoved1->isVisible();
        windowsShown.push_back(question ? QStringLiteral("question") : QStringLiteral("message"));
        if (question)
            frmKonecLevelu->vhiOdpoved1->Click();
        else
            frmKonecLevelu->vhiCLoseClick();
    } else if (frmTopList && frmTopList->isVisible()) {
        windowsShown.push_back(QStringLiteral("toplist"));
        frmTopList->VrHotImage1Click();
    } else if (TChooserForm* chooser = ShownChooser(); chooser && chooser->property("handled").isNull()) {
        // A test's inChooser callback decides what happens; without one the chooser is cancelled.
        chooser->setProperty("handled", true);
        windowsShown.push_back(chooser->windowTitle());
        if (inChooser)
            inChooser(*chooser);
        else
            chooser->btnCancel->click();
    }
    // Clearing the mark on hidden windows lets their next showing be handled again.
    for (TChooserForm* chooser : {static_cast<TChooserForm*>(frmSkin), static_cast<TChooserForm*>(frmLevely)})
        if (chooser && !chooser->isVisible())
            chooser->setProperty("handled", QVariant());
    if (frmKonecLevelu && !frmKonecLevelu->isVisible())
        frmKonecLevelu->setProperty("handled", QVariant());
}

void GameTest::StartUp()
{
    CreateWindows();
    // Activation follows the first show because keys reach only an active window.
    frmMain->ShowFirst();
    Activate();
}

void GameTest::Activate()
{
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
}

// After a modal window the offscreen platform gives the main window no activation back, as a
// window manager would: keys go to an active window.
void GameTest::Press(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (!frmMain->isActiveWindow())
        Activate();
    QTest::keyClick(frmMain->windowHandle(), static_cast<Qt::Key>(qtKey), modifiers);
}

void GameTest::Hold(int qtKey)
{
    if (!frmMain->isActiveWindow())
        Activate();
    QTest::keyPress(frmMain->windowHandle(), static_cast<Qt::Key>(qtKey));
}

void GameTest::Release(int qtKey)
{
    // Unlike Press and Hold, releasing does not activate the window first.
    QTest::keyRelease(frmMain->windowHandle(), static_cast<Qt::Key>(qtKey));
}

void GameTest::NewGame()
{
    // The clock reads now_ through `this` at each call, so a test can move time after the game
    // starts.
    rtl::SetClock([this] { return now_; });
    frmMain->mNova->Click();
}

void GameTest::Tick()
{
    // Runs one step of the game timer directly, with no wait for a real timer.
    frmMain->DXTimerTimer(1);
}

const QImage& GameTest::Frame() const
{
    // The reference stays valid only while frmMain lives.
    return frmMain->DXDraw->Surface();
}
