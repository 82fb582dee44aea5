// The menu: its items, their shortcuts, and the commands of the main window.
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/vcl/application.h"
#include "platform/vcl/menu.h"
#include "platform/vr/matrix.h"
#include "tests/support/gamefixture.h"

namespace {

// Title is the caption of a running game and of the idle window. PauseTitle is the same caption
// with a suffix. The Paused and Running helpers and the box checks compare the window title
// against these exact strings.
const QString Title = QStringLiteral("Talvo's Sypano");
const QString PauseTitle = QStringLiteral("Talvo's Sypano - PAUZA");
// This is the exact text of the close confirmation. The answer callbacks below match on it to
// decide which box gets IDYES.
const QString CloseQuestion = QStringLiteral("Opravdu chcete tuto hru ukončit?");

class CommandTest : public GameTest {
protected:
    // The data is written before StartUp runs, so start-up finds the level set, skin, sounds and
    // music the tests expect. Each test therefore begins after the about window, with no game
    // running.
    void SetUp() override
    {
        GameTest::SetUp();
        WriteStandardData();
        StartUp();
    }

    // Paused requires four signs at once: the menu mark is set, the timer is stopped, the caption
    // is PauseTitle and the strip has stopped scrolling. A test that passes it knows all four
    // changed together.
    bool Paused() const
    {
        return frmMain->mPauza->Checked() && !frmMain->DXTimer->Enabled() &&
               frmMain->windowTitle() == PauseTitle && !frmMain->mtrxText->AutoScroll();
    }
    // Running is the exact opposite of Paused on each of the same four signs, so the state between
    // the two fails both helpers.
    bool Running() const
    {
        return !frmMain->mPauza->Checked() && frmMain->DXTimer->Enabled() &&
               frmMain->windowTitle() == Title && frmMain->mtrxText->AutoScroll();
    }
};

// One expected menu item. The item field is a pointer to a member of TfrmMain, so one static table
// can be applied to the live frmMain with ->*.
struct MenuRow {
    vcl::TMenuItem* TfrmMain::*item;
    const char* caption;
    QKeySequence shortcut;
    bool enabled;
    bool checked;
};

} // namespace

// This checks the state right after start-up. Pause is the only disabled item because no game runs
// yet. Music and sounds are the only items that start checked, and & marks each item's accelerator
// letter in its caption.
TEST_F(CommandTest, MenuItemsHaveTheirCaptionsShortcutsAndStartStates)
{
    const std::vector<MenuRow> rows = {
        {&TfrmMain::mNova, "&Nová", QKeySequence(Qt::Key_F2), true, false},
        {&TfrmMain::mPauza, "&Pauza", QKeySequence(Qt::Key_P), false, false},
        {&TfrmMain::mTOPList, "Zobrazit &TOP-List", QKeySequence(Qt::Key_T), true, false},
        {&TfrmMain::mKonec, "&Konec", QKeySequence(Qt::ALT | Qt::Key_F4), true, false},
        {&TfrmMain::mHudba, "Hrát &hudbu", QKeySequence(Qt::Key_F6), true, true},
        {&TfrmMain::mZvuky, "Hrát &zvuky", QKeySequence(Qt::Key_F7), true, true},
        {&TfrmMain::mSkin, "Vybrat &skin...", QKeySequence(Qt::Key_S), true, false},
        {&TfrmMain::mLevely, "Vybrat &levely...", QKeySequence(Qt::Key_L), true, false},
        {&TfrmMain::mFPS, "Zobrazit &FPS", QKeySequence(Qt::Key_F), true, false},
        {&TfrmMain::mNapoveda, "Nápo&věda", QKeySequence(Qt::Key_F1), true, false},
        {&TfrmMain::mOhre, "&O hře...", QKeySequence(), true, false},
        {&TfrmMain::Novylevel1, "Novy level", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), true, false},
        {&TfrmMain::Dokoncitslovo1, "Skocit do levelu", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K), true, false},
    };
    for (const MenuRow& row : rows) {
        const vcl::TMenuItem* item = frmMain->*row.item;
        // The caption is traced, so a failing expectation names the row it came from.
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(item->Caption(), QString::fromUtf8(row.caption));
        EXPECT_EQ(item->ShortCut(), row.shortcut);
        EXPECT_EQ(item->Enabled(), row.enabled);
        EXPECT_EQ(item->Checked(), row.checked);
    }
    // The three top-level menus are checked by caption only. The cheat menu exists but stays
    // hidden.
    EXPECT_EQ(frmMain->mHra->Caption(), QStringLiteral("&Hra"));
    EXPECT_EQ(frmMain->Monosti1->Caption(), QStringLiteral("&Možnosti"));
    EXPECT_EQ(frmMain->mHelpik->Caption(), QStringLiteral("&Nápověda"));
    EXPECT_FALSE(frmMain->CheatMenu1->Visible());
}

// The first F2 reads the level set (two levels), starts level 1 with 3 lives, runs the timer and
// enables Pause. The second F2 comes during a game with a score of 777 on level 2. It restarts at
// level 1 instead of ending the old game.
TEST_F(CommandTest, F2StartsANewGameAndDropsARunningOneWithoutItsEnd)
{
    Press(Qt::Key_F2);
    EXPECT_EQ(spravalevelu::LevelCount, 2);
    EXPECT_EQ(misc::CurrentLevel, 1);
    EXPECT_EQ(misc::Lives, 3);
    EXPECT_TRUE(frmMain->DXTimer->Enabled());
    EXPECT_TRUE(frmMain->mPauza->Enabled());

    misc::Score = 777;
    misc::CurrentLevel = 2;
    Press(Qt::Key_F2);
    EXPECT_EQ(misc::CurrentLevel, 1);
    // After the restart the score is 0 plus the first block of level 1. So it equals exactly one
    // PointsPerBlock, and the 777 is gone.
    EXPECT_EQ(misc::Score, spravalevelu::Levels[1].PointsPerBlock) << "score 0, then the first block";
    // Only the start-up about window was ever shown, so the dropped game opened no end-of-game
    // window.
    EXPECT_EQ(windowsShown, std::vector<QString>{QStringLiteral("about")}) << "no game-over window";
}

TEST_F(CommandTest, WithoutALevelSetNoGameStarts)
{
    // With the standard level file removed, F2 can only show an error box captioned "Chyba". The
    // level stays 0, and the timer and Pause stay off.
    QFile::remove(QString::fromStdString(Dir() + "data/levels/new.qvl"));
    Press(Qt::Key_F2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Chyba"));
    EXPECT_EQ(misc::CurrentLevel, 0);
    EXPECT_FALSE(frmMain->DXTimer->Enabled());
    EXPECT_FALSE(frmMain->mPauza->Enabled());
}

TEST_F(CommandTest, PTogglesTimerCaptionAndStripTogetherOnlyDuringAGame)
{
    // Before any game the Pause item is disabled, so its shortcut has no effect.
    Press(Qt::Key_P);
    EXPECT_FALSE(frmMain->mPauza->Checked()) << "the disabled item ignores P";

    Press(Qt::Key_F2);
    Press(Qt::Key_P);
    EXPECT_TRUE(Paused());
    Press(Qt::Key_P);
    EXPECT_TRUE(Running());
}

TEST_F(CommandTest, ALevelStartEndsThePause)
{
    // A new game started from the paused state comes back fully running on all four signs.
    Press(Qt::Key_F2);
    Press(Qt::Key_P);
    ASSERT_TRUE(Paused());
    Press(Qt::Key_F2);
    EXPECT_TRUE(Running());
}

// The about window blocks inside Click. Each check of the state behind it is therefore queued with
// singleShot(0), so it runs while that window is open. A running level is paused behind it and
// resumes afterwards. A paused level stays paused.
TEST_F(CommandTest, AboutPausesARunningLevelAndKeepsAPausedOnePaused)
{
    Press(Qt::Key_F2);
    bool pausedBehind = false;
    QTimer::singleShot(0, [&] { pausedBehind = Paused(); });
    frmMain->mOhre->Click();
    EXPECT_TRUE(pausedBehind);
    EXPECT_TRUE(Running());

    Press(Qt::Key_P);
    bool stillPausedBehind = false;
    QTimer::singleShot(0, [&] { stillPausedBehind = Paused(); });
    frmMain->mOhre->Click();
    EXPECT_TRUE(stillPausedBehind);
    EXPECT_TRUE(Paused());
    // There are three about windows: the one from start-up plus one for each of the two clicks.
    EXPECT_EQ(std::count(windowsShown.begin(), windowsShown.end(), QStringLiteral("about")), 3);
}

TEST_F(CommandTest, AboutWithoutAGamePausesOnlyTheCaptionAndStrip)
{
    // With no game there is no timer to stop. Only the caption and the strip are paused behind the
    // window, and both are restored afterwards.
    bool pausedBehind = false;
    QTimer::singleShot(0, [&] {
        pausedBehind = frmMain->windowTitle() == PauseTitle && !frmMain->mtrxText->AutoScroll();
    });
    frmMain->mOhre->Click();
    EXPECT_TRUE(pausedBehind);
    EXPECT_FALSE(frmMain->DXTimer->Enabled());
    EXPECT_EQ(frmMain->windowTitle(), Title);
    EXPECT_TRUE(frmMain->mtrxText->AutoScroll());
}

TEST_F(CommandTest, CloseAnsweredNoLeavesTheLevelAsItWas)
{
    Press(Qt::Key_F2);
    bool pausedDuringQuestion = false;
    // The answer callback replaces the player. It returns IDNO to the confirmation and records
    // whether the level was paused at that moment.
    answer = [&](const ShownBox&) {
        pausedDuringQuestion = Paused();
        return int(vcl::IDNO);
    };
    // close() returns false because the refusal keeps the window open.
    EXPECT_FALSE(frmMain->close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CloseQuestion);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Konec?"));
    EXPECT_EQ(boxes[0].flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    EXPECT_TRUE(pausedDuringQuestion);
    // After the refusal the level resumes. The second half shows that a level paused before the
    // question is not resumed.
    EXPECT_TRUE(Running());

    Press(Qt::Key_P);
    EXPECT_FALSE(frmMain->close());
    EXPECT_TRUE(Paused()) << "a paused level stays paused";
}

TEST_F(CommandTest, CloseAnsweredYesEndsTheGameWritesTheTopListAndCloses)
{
    const QString topList = QString::fromStdString(Dir() + "toplist.dat");
    QFile::remove(topList);
    Press(Qt::Key_F2);
    // The confirmation is answered yes. Every other box is answered OK, so the boxes raised while
    // the game ends do not stop the close.
    answer = [](const ShownBox& box) { return box.caption == QStringLiteral("Konec?") ? int(vcl::IDYES) : int(vcl::IDOK); };
    frmMain->mKonec->Click();
    EXPECT_FALSE(frmMain->isVisible());
    EXPECT_EQ(misc::CurrentLevel, 0);
    EXPECT_NE(std::find(windowsShown.begin(), windowsShown.end(), QStringLiteral("message")), windowsShown.end())
        << "the game-over window";
    // The top list was removed at the start of the test, so a size of 280 bytes shows the close
    // wrote it anew.
    EXPECT_EQ(QFileInfo(topList).size(), 280);
}

// The top list cannot be written (here another program holds it locked, which holds for root
// too): the error names the file, and the player chooses between quitting without the new
// entries and going back to the game; the file stays as it was.
TEST_F(CommandTest, ATopListThatCannotBeWrittenLetsThePlayerQuitOrGoBack)
{
    const std::string path = Dir() + "toplist.dat";
    // The file is filled with 280 known bytes. It is read back after each round to show the failed
    // save left it unchanged.
    const QByteArray before(280, '\x07');
    const QString quitAnyway = QStringLiteral("TOP-List se nepodařilo uložit.\rUkončit hru i tak, bez nových zápisů?");
    // The same setup runs twice. First the player chooses to return to the game, then to quit
    // anyway.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit);
        {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(before);
        }
        // The lock is taken after the file is written and released only after close() returns, so
        // the whole save runs against it.
        const int lock = ::open(path.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        // The boxes are cleared each round, so indices 0 to 2 are this round's close question,
        // write error and quit question.
        boxes.clear();
        Press(Qt::Key_F2);
        answer = [&](const ShownBox& box) {
            if (box.text == quitAnyway)
                return int(quit ? vcl::IDYES : vcl::IDNO);
            return box.text == CloseQuestion ? int(vcl::IDYES) : int(vcl::IDOK);
        };
        // close() returns true only when the player chooses to quit without saving.
        EXPECT_EQ(frmMain->close(), quit);
        ::close(lock);

        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1].text, QStringLiteral("Cannot write file \"%1\". File access denied.").arg(QString::fromStdString(path)));
        EXPECT_EQ(boxes[1].caption, Title) << "the default error box";
        EXPECT_EQ(boxes[1].flags, vcl::MB_OK | vcl::MB_ICONERROR);
        EXPECT_EQ(boxes[2].text, quitAnyway);
        EXPECT_EQ(boxes[2].caption, QStringLiteral("Konec?"));
        EXPECT_EQ(boxes[2].flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
        EXPECT_EQ(frmMain->isVisible(), !quit);
        // Both answers leave level 0: the game ended before the save was tried, even when the
        // player returns to the window.
        EXPECT_EQ(misc::CurrentLevel, 0) << "the game has ended";
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        if (!quit) {
            EXPECT_FALSE(frmMain->mPauza->Checked()) << "back in the game, not paused";
            EXPECT_EQ(frmMain->windowTitle(), Title);
            EXPECT_TRUE(frmMain->mtrxText->AutoScroll());
        }
    }
}

TEST_F(CommandTest, NovyLevelWinsTheRunningLevelAndDoesNothingWithoutAGame)
{
    // Without a game, Ctrl+Alt+L does nothing. Only the start-up about window has been shown and
    // the level stays 0.
    Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(windowsShown.size(), 1u);
    EXPECT_EQ(misc::CurrentLevel, 0);

    Press(Qt::Key_F2);
    Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    // During a game the shortcut finishes level 1, moves to level 2 and shows the "question"
    // window.
    EXPECT_EQ(misc::CurrentLevel, 2);
    EXPECT_EQ(windowsShown.back(), QStringLiteral("question"));

    // Level 2 is the last of the two loaded levels, so winning it ends the game and stops the
    // timer.
    Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(misc::CurrentLevel, 0) << "after the last level the game ends";
    EXPECT_FALSE(frmMain->DXTimer->Enabled());
}

struct JumpCase {
    // Each case gives the text typed into the jump prompt or a cancelled prompt, whether a game is
    // running, the expected level afterwards, and the caption of the one expected box.
    const char* typed;           // nullptr: cancelled
    bool gameRunning;
    int level;                   // expected CurrentLevel afterwards
    const char* boxCaption;      // nullptr: no box
};

TEST_F(CommandTest, SkocitDoLeveluStartsALoadedLevelAndRefusesTheRest)
{
    // Here is how the cases play out. "0" starts a new game at level 1. "2" jumps to a loaded
    // level. "257" ends on level 1 with no box. "3" and "-1" are refused with "Chyba". Non-numeric
    // text and a cancelled prompt give a box captioned with the title. Without a game even "0" and
    // "1" are refused.
    const std::vector<JumpCase> cases = {
        {"0", true, 1, nullptr},
        {"2", true, 2, nullptr},
        {"257", true, 1, nullptr},
        {"3", true, 1, "Chyba"},
        {"-1", true, 1, "Chyba"},
        {"abc", true, 1, "Talvo's Sypano"},
        {nullptr, true, 1, "Talvo's Sypano"},
        {"1", false, 0, "Chyba"},
        {"0", false, 0, "Chyba"},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancelled)");
        // The loaded set and the level are reset for each case. Otherwise a case without a game
        // would still see the level set and level left by the case before it.
        spravalevelu::LevelCount = 0;
        misc::CurrentLevel = 0;
        if (c.gameRunning) {
            Press(Qt::Key_F2);
            // Score and lives are set after F2, because F2 resets them.
            misc::Score = 500;
            misc::Lives = 1;
        }
        // The previous case's boxes and leftover typed text are cleared, so the prompt sees only
        // this case's answer.
        boxes.clear();
        typed.clear();
        if (c.typed)
            typed.push_back(QString::fromUtf8(c.typed));
        Press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(misc::CurrentLevel, c.level);
        if (c.boxCaption) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, QString::fromUtf8(c.boxCaption));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // The refused cases at the end open no window, so the last window shown is still the level
    // window from an earlier jump.
    EXPECT_EQ(windowsShown.back(), QStringLiteral("Level"));
}

TEST_F(CommandTest, AJumpKeepsScoreAndLivesAndZeroStartsANewGame)
{
    Press(Qt::Key_F2);
    misc::Score = 500;
    misc::Lives = 1;
    typed = {QStringLiteral("2")};
    frmMain->Dokoncitslovo1->Click();
    EXPECT_EQ(misc::CurrentLevel, 2);
    EXPECT_EQ(misc::Score, 500 + spravalevelu::Levels[2].PointsPerBlock);
    EXPECT_EQ(misc::Lives, 1);
    typed = {QStringLiteral("0")};
    frmMain->Dokoncitslovo1->Click();
    EXPECT_EQ(misc::CurrentLevel, 1);
    EXPECT_EQ(misc::Score, spravalevelu::Levels[1].PointsPerBlock);
    EXPECT_EQ(misc::Lives, 3);
}

TEST_F(CommandTest, ConversionErrorOfTheJumpNamesTheText)
{
    // The conversion error quotes the typed text. The first click uses up "abc". The second click
    // finds nothing typed, and the empty text fails the same conversion as ''. This is why a
    // cancelled prompt also gives a title-captioned box.
    Press(Qt::Key_F2);
    typed = {QStringLiteral("abc")};
    frmMain->Dokoncitslovo1->Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("'abc' is not a valid integer value")));
    frmMain->Dokoncitslovo1->Click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("'' is not a valid integer value")));
}

TEST_F(CommandTest, SwitchesToggleTheirOwnMarkOnly)
{
    // Each key flips only its own item. F turns FPS on, F7 clears only sounds and leaves music
    // checked, and F6 then clears music while sounds stays off.
    Press(Qt::Key_F);
    EXPECT_TRUE(frmMain->mFPS->Checked());
    Press(Qt::Key_F7);
    EXPECT_FALSE(frmMain->mZvuky->Checked());
    EXPECT_TRUE(frmMain->mHudba->Checked());
    Press(Qt::Key_F6);
    EXPECT_FALSE(frmMain->mHudba->Checked());
    EXPECT_FALSE(frmMain->mZvuky->Checked());
}

TEST_F(CommandTest, TShowsTheTopListWithoutPausing)
{
    // The top list window opens during a game without pausing it.
    Press(Qt::Key_F2);
    Press(Qt::Key_T);
    EXPECT_EQ(windowsShown.back(), QStringLiteral("toplist"));
    EXPECT_TRUE(Running());
}

TEST_F(CommandTest, F1OpensTheHelpPageOrWarnsThatItIsMissing)
{
    // The page opener is replaced by a recorder of the paths it is given. The first F1 finds no
    // docs/sypano.html and shows a warning box.
    QStringList opened;
    SetHelpPageOpener([&](const QString& path) { opened << path; });
    Press(Qt::Key_F1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Upozornění"));

    WriteText("docs/sypano.html", "<html></html>");
    // Once the page exists, F1 adds no box and hands the page's full path under Dir() to the
    // opener.
    Press(Qt::Key_F1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(opened, QStringList{QString::fromStdString(Dir() + "docs/sypano.html")});
    // The empty opener is set back after the test, so the recorder capturing local variables is
    // not left in place.
    SetHelpPageOpener({});
}
