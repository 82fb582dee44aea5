// The end-of-level window driven as a player drives it: it is opened modally by otevri, and the
// test reads and clicks it from inside that modal loop.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "game/gamecalls.h"
#include "platform/rtl/cp1250.h"
#include "platform/vcl/menu.h"
#include "platform/vr/digitgroup.h"
#include "platform/vr/hotimage.h"
#include "platform/vr/label.h"
#include "shared/scrambledtext.h"
#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "game/toplist.h"
#include "tests/support/gamefixture.h"
#include "tests/support/waverecorder.h"

namespace {

// The game's windows, made once for every test here.
::testing::Environment* const windows = ::testing::AddGlobalTestEnvironment(new fixture::GameWindows);

using fixture::WhenShown;

// Every helper reaches the end-of-level window through this one reference to frmKonecLevelu, so
// each test drives the same window object across its openings.
TfrmKonecLevelu& Window() { return *frmKonecLevelu; }

// k is 1 to 4, numbered like the level's Answer1 to Answer4 and its CorrectAnswer; the array maps
// it to the button with index k - 1.
vr::TVrHotImage* AnswerButton(int k)
{
    vr::TVrHotImage* buttons[] = {Window().vhiOdpoved1, Window().vhiOdpoved2, Window().vhiOdpoved3,
                                  Window().vhiOdpoved4};
    return buttons[k - 1];
}

void PressKey(Qt::Key key)
{
    // The window is activated first so that the key click is delivered to it and not to whichever
    // window had focus.
    Window().activateWindow();
    QTest::keyClick(Window().windowHandle(), key);
}

// What the window showed when it came up.
struct Shown {
    QString title;
    QString text;
    bool closeVisible = false;
    bool pointsVisible = false;
    QString points;
    // The three answer arrays are indexed 0 to 3 for answers 1 to 4, as Read fills them from
    // AnswerButton(k) at k - 1.
    bool answerVisible[4] = {};
    QString answerCaption[4];
    int answerTop[4] = {};
    // Score and lives are the game's globals at the moment the window appeared, so a test can tell
    // what was counted before any click from what a click added later.
    int32_t score = 0;
    uint8_t lives = 0;
};

// Read is called from the shown callback inside the modal loop, so it sees the window as first
// laid out, before the test presses or clicks anything.
Shown Read()
{
    Shown s;
    s.title = Window().vrlTitulek->Caption();
    s.text = Window().lblText2->text();
    s.closeVisible = Window().vhiCLose->isVisible();
    s.pointsVisible = Window().vdgBody->isVisible();
    // The display text is trimmed so the comparison ignores blanks around the digits; the question
    // test expects "150.0" for 150 answer points.
    s.points = Window().vdgBody->DisplayText().trimmed();
    for (int k = 1; k <= 4; ++k) {
        s.answerVisible[k - 1] = AnswerButton(k)->isVisible();
        s.answerCaption[k - 1] = AnswerButton(k)->Caption();
        s.answerTop[k - 1] = AnswerButton(k)->geometry().top();
    }
    s.score = misc::Score;
    s.lives = misc::Lives;
    return s;
}

// Each call to Open increments this count, and each watchdog remembers the count of its own
// opening, so a watchdog left from an earlier, already closed opening does nothing when it fires
// during a later one.
int Openings = 0;

// The sound effects the window starts, in order.
WaveRecorder Sounds;

// The window's sound effects go to the recorder as item numbers and are never heard: eleven items
// give the numbers 0 to 10, enough for the effects 7 to 10 the tests expect.
void GiveSoundEffects()
{
    auto& items = frmMain->DXWaveList.AllItems();
    items.assign(11, dx::WaveItem{});
    for (dx::WaveItem& item : items) {
        // Each item gets a format and four zero samples, so the list has something it can play for
        // every number.
        item.HasFormat = true;
        item.Samples.assign(4, 0);
    }
    frmMain->DXWaveList.SetOutput(&Sounds);
    // Sounds count as loaded and the sound menu item is checked; SoundsSilentlyOff unchecks that
    // item to show the window then starts nothing.
    misc::SoundsLoaded = true;
    frmMain->mZvuky->SetChecked(true);
}

// A window that refuses to close would hang the test: it is let go, and the test fails.
void ExpectClosedSoon()
{
    // Two seconds after the test's action, the timer checks whether the same opening is still on
    // screen.
    QTimer::singleShot(2000, [opening = Openings] {
        if (opening == Openings && Window().isVisible()) {
            ADD_FAILURE() << "the window did not close";
            // MayClose is set before Close; the QuestionModes test shows that a plain Close leaves
            // a question window open.
            KonecLevelu::MayClose = true;
            Window().Close();
        }
    });
}

class EndLevelWindow : public ::testing::Test {
protected:
    // Every test starts from a set of one level: level 1 asks a question with four answers, answer
    // 2 is right and worth 150 points, the score is 1000, there are 3 lives, both bins are empty
    // and no sound has been recorded.
    void SetUp() override
    {
        fixture::ClearBoxes();
        spravalevelu::LevelSetName = "jina sada";
        spravalevelu::LevelCount = 1;
        level() = TLevel{};
        // Only the strings with Czech letters are converted to cp1250; "osm" and "deset" are plain
        // ASCII and are assigned as they stand.
        level().Question = rtl::Utf8ToCp1250("Kolik nohou má pavouk?");
        level().Answer1 = rtl::Utf8ToCp1250("šest");
        level().Answer2 = "osm";
        level().Answer3 = "deset";
        level().Answer4 = rtl::Utf8ToCp1250("dvanáct");
        level().CorrectAnswer = 2;
        level().AnswerPoints = 150;
        misc::CurrentLevel = 1;
        misc::Score = 1000;
        misc::Lives = 3;
        // Both bins are zeroed so that only the slots a test fills take part in the tally.
        std::memset(misc::LeftBin, 0, sizeof misc::LeftBin);
        std::memset(misc::RightBin, 0, sizeof misc::RightBin);
        GiveSoundEffects();
        Sounds.played.clear();
    }

    // Levels[1] is the record for CurrentLevel 1, the level SetUp selects.
    static TLevel& level() { return spravalevelu::Levels[1]; }

    // Opens the window in `mode`, reads it once shown, then does `act` inside its loop.
    static Shown Open(TEndLevelMode mode, std::function<void()> act)
    {
        // shown is filled by the callback and read back only after otevri returns, which happens
        // once the window has closed.
        Shown shown;
        // The count goes up before the window opens, so this opening's watchdog captures the new
        // value.
        ++Openings;
        // The snapshot comes first, then the action, then the watchdog; if they ran the other way
        // round, a click could change the score before it was read.
        WhenShown(&Window(), [&shown, act] {
            shown = Read();
            act();
            ExpectClosedSoon();
        });
        // otevri opens the window modally and returns only when it closes, so the callback above
        // runs inside this call.
        KonecLevelu::otevri(mode);
        return shown;
    }
};

// These are the three ways a message window can be left: the Escape key, the Return key or a click
// on its close button.
enum class CloseBy { Esc, Enter, X };

struct MessageCase {
    TEndLevelMode mode;
    // This is the number of the one sound effect the mode is expected to start.
    int sound;
    const char* title;
    const char* text;
    CloseBy closeBy;
};

class MessageModes : public EndLevelWindow, public ::testing::WithParamInterface<MessageCase> {};

// A lost life or the end of the game: the cause, no quiz, and medals or extra lives in the
// bins count for nothing.
TEST_P(MessageModes, NameTheCauseCloseOnRequestAndGainNothing)
{
    const MessageCase& c = GetParam();
    // A gold medal, an extra life, gold points and a level bonus are all present, so any tally
    // would move the score from 1000 or the lives from 3; the expectations below show that neither
    // changes.
    misc::LeftBin[0] = misc::bkGold;
    misc::RightBin[0] = misc::bkExtraLife;
    level().PointsGold = 200;
    level().LevelBonus = 50;

    const Shown shown = Open(c.mode, [&c] {
        switch (c.closeBy) {
        case CloseBy::Esc: PressKey(Qt::Key_Escape); break;
        case CloseBy::Enter: PressKey(Qt::Key_Return); break;
        case CloseBy::X: QTest::mouseClick(Window().vhiCLose, Qt::LeftButton); break;
        }
    });

    EXPECT_EQ(Sounds.played, std::vector<int>{c.sound});
    EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
    EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
    EXPECT_TRUE(shown.closeVisible);
    EXPECT_FALSE(shown.pointsVisible);
    for (bool visible : shown.answerVisible)
        EXPECT_FALSE(visible);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(misc::Score, 1000);
    EXPECT_EQ(misc::Lives, 3);
    // Only emGameOver puts CurrentLevel back to 0; the two ways of losing a life leave the player
    // on level 1.
    EXPECT_EQ(misc::CurrentLevel, c.mode == emGameOver ? 0 : 1) << "only game over ends the game";
}

// These are nine cases, each of the three message modes closed in each of the three ways.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, MessageModes,
    ::testing::Values(MessageCase{emGameOver, 8, "Game Over", "Skončili jsme jasná zpráva...", CloseBy::Esc},
                      MessageCase{emGameOver, 8, "Game Over", "Skončili jsme jasná zpráva...", CloseBy::Enter},
                      MessageCase{emGameOver, 8, "Game Over", "Skončili jsme jasná zpráva...", CloseBy::X},
                      MessageCase{emTooManyBlocks, 7, "Ztratili jste život", "Móóóc kostek...", CloseBy::Esc},
                      MessageCase{emTooManyBlocks, 7, "Ztratili jste život", "Móóóc kostek...", CloseBy::Enter},
                      MessageCase{emTooManyBlocks, 7, "Ztratili jste život", "Móóóc kostek...", CloseBy::X},
                      MessageCase{emTooFewBlocks, 7, "Ztratili jste život", "Málo kostek...", CloseBy::Esc},
                      MessageCase{emTooFewBlocks, 7, "Ztratili jste život", "Málo kostek...", CloseBy::Enter},
                      MessageCase{emTooFewBlocks, 7, "Ztratili jste život", "Málo kostek...", CloseBy::X}));

class QuestionModes : public EndLevelWindow, public ::testing::WithParamInterface<TEndLevelMode> {};

// Empty answers are not offered and leave their rows empty; nothing but an answer closes it.
TEST_P(QuestionModes, AskTheQuestionAndCloseOnlyByAnAnswer)
{
    // With answers 2 and 4 emptied, the expected tops 128, 160, 192 and 224 show that hidden rows
    // keep their places and the remaining answers do not move up.
    level().Answer2 = "";
    level().Answer4 = "";
    bool stayedOpen = false;
    const Shown shown = Open(GetParam(), [&stayedOpen] {
        // Every way that closes a message window is tried here: Escape, Return, the keypad Enter
        // and Close.
        PressKey(Qt::Key_Escape);
        PressKey(Qt::Key_Return);
        PressKey(Qt::Key_Enter);
        Window().Close();
        // Pending events are processed so that any close request has taken effect before
        // visibility is checked.
        QCoreApplication::processEvents();
        stayedOpen = Window().isVisible();
        // Answer 3 is offered, and clicking it is the only step that closes the window.
        QTest::mouseClick(AnswerButton(3), Qt::LeftButton);
    });

    // emQuestion starts effect 9 and emLastQuestion starts effect 10.
    EXPECT_EQ(Sounds.played, std::vector<int>{GetParam() == emQuestion ? 9 : 10});
    EXPECT_EQ(shown.title, GetParam() == emQuestion ? QStringLiteral("Gratuluji! A teď otázka...")
                                                    : QStringLiteral("Gratuluji! A teď poslední otázka..."));
    EXPECT_EQ(shown.text, QStringLiteral("Kolik nohou má pavouk?"));
    EXPECT_FALSE(shown.closeVisible);
    EXPECT_TRUE(shown.pointsVisible);
    EXPECT_EQ(shown.points, QStringLiteral("150.0"));
    const bool expectVisible[4] = {true, false, true, false};
    // Rows stand 32 pixels apart, starting at 128.
    const int expectTop[4] = {128, 160, 192, 224};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown.answerVisible[i], expectVisible[i]) << "answer " << i + 1;
        EXPECT_EQ(shown.answerTop[i], expectTop[i]) << "answer " << i + 1;
    }
    EXPECT_EQ(shown.answerCaption[0], QStringLiteral("šest"));
    EXPECT_EQ(shown.answerCaption[2], QStringLiteral("deset"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(misc::CurrentLevel, 1) << "the window itself ends no game";
}

INSTANTIATE_TEST_SUITE_P(BothQuestions, QuestionModes, ::testing::Values(emQuestion, emLastQuestion));

struct TallyCase {
    const char* name;
    // Each pair puts a kind into one slot of the bin; the expected score and lives are read when
    // the window appears, before any answer is clicked.
    std::vector<std::pair<int, uint8_t>> left;    // slot, kind
    std::vector<std::pair<int, uint8_t>> right;
    uint8_t lives;
    uint16_t bonus;
    int32_t expectScore;
    uint8_t expectLives;
};

class BinTally : public EndLevelWindow, public ::testing::WithParamInterface<TallyCase> {};

// The bins and the level bonus are counted before the question shows; the bins stay as they are.
TEST_P(BinTally, CountsMedalsLivesAndBonusBeforeTheQuestion)
{
    const TallyCase& c = GetParam();
    for (auto [slot, kind] : c.left)
        misc::LeftBin[slot] = kind;
    for (auto [slot, kind] : c.right)
        misc::RightBin[slot] = kind;
    // The copies are taken after the bins are filled, so the comparisons at the end prove that the
    // tally leaves every slot as it was.
    uint8_t left[misc::BinSlots];
    uint8_t right[misc::BinSlots];
    std::memcpy(left, misc::LeftBin, sizeof left);
    std::memcpy(right, misc::RightBin, sizeof right);
    misc::Lives = c.lives;
    level().PointsGold = 200;
    level().PointsSilver = 100;
    level().PointsBronze = 50;
    level().LevelBonus = c.bonus;

    // Answer 1 is wrong, because CorrectAnswer is 2; the click only closes the window and adds
    // nothing.
    const Shown shown = Open(emQuestion, [] { QTest::mouseClick(AnswerButton(1), Qt::LeftButton); });

    EXPECT_EQ(shown.score, c.expectScore);
    EXPECT_EQ(shown.lives, c.expectLives);
    EXPECT_EQ(std::memcmp(left, misc::LeftBin, sizeof left), 0);
    EXPECT_EQ(std::memcmp(right, misc::RightBin, sizeof right), 0);
}

// Worked examples: gold at the bottom of both bins and silver at left slot 8 give
// 1000+200+200+100=1500; only bronze counts in the second case, 1000+50=1050; two extra lives
// raise 4 lives to the cap of 5; a bonus of 40000 is counted unsigned, giving 41000; gold and then
// the bonus give 1000+200+50=1250.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinTally,
    ::testing::Values(
        TallyCase{"GoldBothBottomsSilverLeftTop", {{0, misc::bkGold}, {8, misc::bkSilver}}, {{0, misc::bkGold}}, 3, 0, 1500, 3},
        TallyCase{"BronzeAndKindsThatCountNothing",
                  {{0, misc::bkSlowDown}, {1, 1}, {2, misc::bkBinClearer}},
                  {{0, misc::bkBomb1}, {4, misc::bkBronze}}, 3, 0, 1050, 3},
        TallyCase{"TwoExtraLivesFromFourStopAtFive", {{0, misc::bkExtraLife}}, {{0, misc::bkExtraLife}}, 4, 0, 1000, 5},
        TallyCase{"FiveLivesStayFive", {{3, misc::bkExtraLife}}, {}, 5, 0, 1000, 5},
        TallyCase{"UnsignedBonus", {}, {}, 3, 40000, 41000, 3},
        TallyCase{"MedalsThenBonus", {{0, misc::bkGold}}, {}, 3, 50, 1250, 3}),
    [](const ::testing::TestParamInfo<TallyCase>& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    uint8_t correct;
    bool rightAnswerEmpty;
    int click;
    int32_t expectScore;
    // These are the palette colours of the points display after the click, low for the unlit
    // segments and high for the lit ones.
    QColor expectLow;
    QColor expectHigh;
};

class AnswerClick : public EndLevelWindow, public ::testing::WithParamInterface<AnswerCase> {};

// Green is the colour of the unlit segments and Lime the colour of lit digits.
const QColor Green(0, 128, 0);
const QColor Lime(0, 255, 0);

// A right answer scores and its digits stand alone in lime; a wrong one dims them to the green
// of the unlit segments. The window closes after the pause either way.
TEST_P(AnswerClick, ScoresAndColoursTheDisplay)
{
    const AnswerCase& c = GetParam();
    level().CorrectAnswer = c.correct;
    if (c.rightAnswerEmpty)
        level().Answer2 = "";

    const Shown shown = Open(emQuestion, [&c] { QTest::mouseClick(AnswerButton(c.click), Qt::LeftButton); });

    // The snapshot is taken before the click, so it still shows 1000 even when the answer is
    // right.
    EXPECT_EQ(shown.score, 1000) << "the answer's points come only with the click";
    EXPECT_EQ(misc::Score, c.expectScore);
    EXPECT_EQ(Window().vdgBody->PaletteLow(), c.expectLow);
    EXPECT_EQ(Window().vdgBody->PaletteHigh(), c.expectHigh);
    EXPECT_FALSE(Window().isVisible());
}

// Worked examples: the right click gives 1000+150=1150 with black behind lime; a CorrectAnswer of
// 0 or 5 matches no button, and a right answer whose text is empty is never offered, so those
// clicks score nothing and leave the display dimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerClick,
    ::testing::Values(AnswerCase{"Right", 2, false, 2, 1150, Qt::black, Lime},
                      AnswerCase{"Wrong", 2, false, 1, 1000, Green, Green},
                      AnswerCase{"CorrectAnswerZero", 0, false, 1, 1000, Green, Green},
                      AnswerCase{"CorrectAnswerFive", 5, false, 4, 1000, Green, Green},
                      AnswerCase{"RightAnswerNotOffered", 2, true, 3, 1000, Green, Green}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(EndLevelWindow, NextOpeningResetsTheColoursOfTheLast)
{
    Open(emQuestion, [] { QTest::mouseClick(AnswerButton(1), Qt::LeftButton); });
    // After the wrong answer, the display is left dimmed to green.
    ASSERT_EQ(Window().vdgBody->PaletteHigh(), Green);
    QColor low, high;
    // The colours are read inside the second opening, before its click, to show what the opening
    // itself set.
    Open(emQuestion, [&low, &high] {
        low = Window().vdgBody->PaletteLow();
        high = Window().vdgBody->PaletteHigh();
        QTest::mouseClick(AnswerButton(2), Qt::LeftButton);
    });
    EXPECT_EQ(low, Green);
    EXPECT_EQ(high, Lime);
}

// Sound effects switched off: every mode opens silently with its whole title and text.
TEST_F(EndLevelWindow, SoundsOffOpenSilently)
{
    // Unchecking the sound menu item is enough to keep both openings silent.
    frmMain->mZvuky->SetChecked(false);
    const Shown question = Open(emLastQuestion, [] { QTest::mouseClick(AnswerButton(1), Qt::LeftButton); });
    const Shown lost = Open(emTooFewBlocks, [] { PressKey(Qt::Key_Escape); });
    EXPECT_TRUE(Sounds.played.empty());
    EXPECT_EQ(question.title, QStringLiteral("Gratuluji! A teď poslední otázka..."));
    EXPECT_EQ(question.text, QStringLiteral("Kolik nohou má pavouk?"));
    EXPECT_EQ(lost.text, QStringLiteral("Málo kostek..."));
}

// A level that offers no answer could never be left: it closes like a message and earns only
// what the bins and the bonus gave.
TEST_F(EndLevelWindow, LevelWithoutAnswersCanStillBeClosed)
{
    // With no answer offered, the close button appears and Escape works; the score still gains the
    // level bonus, 1000+50=1050.
    level().Answer1 = level().Answer2 = level().Answer3 = level().Answer4 = "";
    level().LevelBonus = 50;
    const Shown shown = Open(emQuestion, [] { PressKey(Qt::Key_Escape); });
    EXPECT_TRUE(shown.closeVisible);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(misc::Score, 1050);
}

// A level number beyond the records reads no memory behind them.
TEST_F(EndLevelWindow, LevelNumberPastTheRecordsAsksNothing)
{
    // The level set holds one level (LevelCount is 1), so level 200 lies outside it; the window
    // then shows no question and adds nothing.
    misc::CurrentLevel = 200;
    const Shown shown = Open(emQuestion, [] { PressKey(Qt::Key_Escape); });
    EXPECT_EQ(shown.text, QString());
    EXPECT_TRUE(shown.closeVisible);
    EXPECT_EQ(misc::Score, 1000);
}

class EndOfGame : public EndLevelWindow {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the level, score and sounds are the same as in every other
        // test.
        EndLevelWindow::SetUp();
        toplist::SetDefaultRows();
        spravalevelu::LevelSetName = "new";
        frmMain->mPauza->SetEnabled(true);
        // The game's timer runs, as a level leaves it, to be stopped by the game's end; its
        // ticks stay away, since a tick of this made-up level could end it a second time from
        // inside the window's own loop.
        frmMain->DXTimer->SetInterval(TicksAway);
        mainform::SetDXTimerEnabled(true);
        // The surface is painted white so that the black left by the end of the game can be seen.
        frmMain->DXDraw->Surface().fill(Qt::white);
        // This answer is queued for the name prompt of the top list.
        fixture::Answers.push_back({false, QStringLiteral("Vítěz")});
    }
    // The timer, its interval and the surface state are put back so that later tests find the game
    // as the base fixture expects it.
    void TearDown() override
    {
        mainform::SetDXTimerEnabled(false);
        frmMain->DXTimer->SetInterval(GameTick);
        frmMain->DXDraw->SetLostForTests(false);
    }

    // This interval is one hour in milliseconds, far longer than any test runs.
    static constexpr int TicksAway = 3600 * 1000;
    // 40 ms is the interval TearDown puts back.
    static constexpr int GameTick = 40;

    static void PlayGameOver()
    {
        // The top-list window is set up to close as soon as it appears, so that its own modal loop
        // does not block the test.
        fixture::CloseWhenShown(frmTopList);
        Open(emGameOver, [] { PressKey(Qt::Key_Escape); });
    }
};

TEST_F(EndOfGame, GameOverClearsTheScreenStopsTheGameAndEntersTheTopList)
{
    PlayGameOver();
    EXPECT_EQ(misc::CurrentLevel, 0);
    EXPECT_FALSE(frmMain->mPauza->Enabled());
    EXPECT_FALSE(mainform::DXTimerEnabled());
    EXPECT_EQ(frmMain->DXDraw->Surface().pixel(200, 150), qRgb(0, 0, 0));
    // The one prompt is the name request answered by the name queued in SetUp.
    ASSERT_EQ(fixture::Prompts.size(), 1u);
    // The table stores the queued name in its single-byte encoding, and the score of 1000 is
    // unchanged by the end of the game.
    EXPECT_EQ(toplist::NameOf(toplist::TopListTable[0]), "V\xEDt\xEC\x7A");
    EXPECT_EQ(toplist::TopListTable[0].Score, 1000);
}

// Without a drawable surface the screen stays as it is, but the game still ends and enters.
TEST_F(EndOfGame, SurfaceThatCannotDrawStillEndsTheGame)
{
    frmMain->DXDraw->SetLostForTests(true);
    PlayGameOver();
    EXPECT_EQ(frmMain->DXDraw->Surface().pixel(200, 150), qRgb(255, 255, 255));
    EXPECT_EQ(misc::CurrentLevel, 0);
    EXPECT_FALSE(frmMain->mPauza->Enabled());
    EXPECT_EQ(toplist::TopListTable[0].Score, 1000);
}

// One level of the set "new" played from the menu to the written top list: the last question,
// the name, the confirmed close.
TEST(WholeGame, FromNewGameToTheWrittenTopList)
{
    fixture::ClearBoxes();
    toplist::SetDefaultRows();
    spravalevelu::LevelSetName = "new";
    QDir(QString::fromStdString(fixture::ProgramDir())).mkpath(QStringLiteral("data/levels"));
    // The level file is written in the scrambled form the game reads, next to the program, under
    // the name of the set "new".
    WriteScrambledText(fixture::ProgramDir() + "data/levels/new.qvl",
                       {"AB", "Kolik je dva a dva?", rtl::Utf8ToCp1250("tři"), rtl::Utf8ToCp1250("čtyři"), "", "",
                        "2150", "40"},
                       TextScrambleByte);
    // This answer is queued for the top list's name prompt.
    fixture::Answers.push_back({false, QStringLiteral("Hráč")});

    frmMain->mNovaClick();
    ASSERT_EQ(misc::CurrentLevel, 1);
    // Answer 2 is clicked once the window appears; the final score counts it as right.
    WhenShown(&Window(), [] { QTest::mouseClick(AnswerButton(2), Qt::LeftButton); });
    fixture::CloseWhenShown(frmTopList);
    // The handlers queued above, the answer click and the closing of the top list, act while this
    // call runs.
    frmMain->Novylevel1Click();
    // Every message box from here on is answered yes, confirming that the game should quit.
    fixture::BoxAnswer = [](const vcl::MessageBoxRequest&) { return int(vcl::IDYES); };   // quit
    bool canClose = false;
    frmMain->FormCloseQuery(canClose);

    EXPECT_TRUE(canClose);
    EXPECT_EQ(misc::CurrentLevel, 0);
    QFile file(QString::fromStdString(toplist::TopListPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file holds rows 28 bytes long: 280 bytes make ten rows, and the second row's name begins
    // at offset 28.
    ASSERT_EQ(bytes.size(), 280);
    // The first byte is the name's length, 4, and the name's bytes follow it.
    EXPECT_EQ(bytes.mid(0, 5), QByteArray("\x04Hr\xE1\xE8", 5));
    int32_t score = 0;
    // The score is the four bytes at offset 24, copied into the host's int32.
    std::memcpy(&score, bytes.constData() + 24, 4);
    EXPECT_EQ(score, 1 + 50 + 150) << "one block, the bonus of level 1, the right answer";
    EXPECT_EQ(bytes.mid(28, 7), QByteArray("\x06" "anonym"));
}

} // namespace
