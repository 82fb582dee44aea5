// The skin chooser and the level-set chooser: their layout, the lists built from the folders,
// and what OK, Cancel and the keys do, with and without a running game.
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/skin.h"
#include "game/spravalevelu.h"
#include "game/spravalevelu_form.h"
#include "game/toplist.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/menu.h"
#include "platform/vr/matrix.h"
#include "shared/scrambledtext.h"
#include "tests/support/gamefixture.h"

namespace {

// Shown only while a game is running. The answer callbacks pick it out by this exact text.
const QString Question = QStringLiteral("Pokud vyberete jiné levely, současná hra bude zrušena. Chcete pokračovat?");
// In these tests it follows the load summary, after a "\r".
const QString ScoringStandard = QStringLiteral("Pravidla bodování zůstávají standardní.");

// The items in the order the list shows them.
std::vector<std::string> Entries(const TChooserForm& chooser)
{
    std::vector<std::string> entries;
    for (int i = 0; i < chooser.ListBox->Count(); ++i)
        entries.push_back(chooser.ListBox->Item(i));
    return entries;
}

// The names the folder search gives, in its order: the list keeps that order.
std::vector<std::string> SearchOrder(const std::string& pattern)
{
    std::vector<std::string> names;
    rtl::TSearchRec rec;
    if (rtl::FindFirst(pattern, rec) == 0) {
        do
            names.push_back(rec.Name);
        while (rtl::FindNext(rec) == 0);
    }
    // Called whether or not the first search found anything.
    rtl::FindClose(rec);
    return names;
}

void Select(TChooserForm& chooser, const std::string& entry)
{
    const std::vector<std::string> entries = Entries(chooser);
    const auto found = std::find(entries.begin(), entries.end(), entry);
    // A fatal assertion in a helper returns only from Select. The calling test goes on without a
    // selection.
    ASSERT_NE(found, entries.end()) << entry;
    chooser.ListBox->SetItemIndex(static_cast<int>(found - entries.begin()));
}

// Keys go to the chooser's window, the way a player's keys come.
void Key(TChooserForm& chooser, Qt::Key key)
{
    // The window is made active and the test waits for it, so the key reaches the chooser and not
    // the main window.
    chooser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    QTest::keyClick(chooser.windowHandle(), key);
}

class ChooserTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Each test starts from the standard data, which brings the "new" entries the lists below
        // contain.
        WriteStandardData();
    }

    // Creates a folder, parents included, under the test folder. A folder named like a skin or set
    // matches the search patterns just as a file would.
    void Folder(const std::string& relative) { QDir().mkpath(QString::fromStdString(Dir() + relative)); }

    // Opens the chooser from its menu item; `act` runs in it once it shows, apart from the
    // fixture's closer, so that the windows `act` opens are closed. Returns whether the chooser
    // was still open when `act` had done.
    bool Choose(vcl::TMenuItem* item, std::function<void(TChooserForm&)> act)
    {
        bool stillOpen = false;
        // act captures this call's locals by reference. It is posted to run once the chooser
        // shows, and inChooser is cleared after the click so that no later show runs it again.
        inChooser = [&](TChooserForm& chooser) {
            QTimer::singleShot(0, &chooser, [&] {
                act(chooser);
                stillOpen = chooser.isVisible();
                // A chooser that act left open is cancelled, so the menu item's click can return.
                if (stillOpen)
                    chooser.btnCancel->click();
            });
        };
        item->Click();
        inChooser = {};
        for (TChooserForm* chooser : {static_cast<TChooserForm*>(frmSkin), static_cast<TChooserForm*>(frmLevely)})
            chooser->setProperty("handled", QVariant());   // the next show is a new one
        return stillOpen;
    }

    // Selects an entry and presses OK. The result is whether the chooser was still open
    // afterwards.
    bool ChooseSkin(const std::string& entry)
    {
        return Choose(frmMain->mSkin, [&](TChooserForm& c) {
            Select(c, entry);
            c.btnOK->click();
        });
    }

    bool ChooseLevels(const std::string& entry)
    {
        return Choose(frmMain->mLevely, [&](TChooserForm& c) {
            Select(c, entry);
            c.btnOK->click();
        });
    }

    int BoxesWith(const QString& text) const
    {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                              [&](const ShownBox& b) { return b.text == text; }));
    }
};

} // namespace

TEST(StripExtension, CutsTheLastFourCharacters)
{
    // Exactly four characters are cut, whatever they are: "a.qvlb" gives "a.", and any name
    // shorter than four gives an empty string.
    EXPECT_EQ(misc::StripExtension("new.qvs"), "new");
    EXPECT_EQ(misc::StripExtension("a.qvlb"), "a.");
    EXPECT_EQ(misc::StripExtension(".qvl"), "");
    EXPECT_EQ(misc::StripExtension("abc"), "");
    EXPECT_EQ(misc::StripExtension(std::string(255, 'x')), std::string(251, 'x'));
}

TEST_F(ChooserTest, BothDialogsHaveTheirLayoutTabOrderAndFocus)
{
    StartUp();
    struct Row {
        vcl::TMenuItem* item;
        const char* caption;
        bool listFirst;
    };
    // The skin chooser tabs from the list to OK to Cancel. The level chooser tabs from OK to
    // Cancel to the list. Both start with the focus on the list.
    for (const Row& row : {Row{frmMain->mSkin, "Vyberte skin", true}, Row{frmMain->mLevely, "Vyberte levely", false}}) {
        SCOPED_TRACE(row.caption);
        Choose(row.item, [&](TChooserForm& c) {
            EXPECT_EQ(c.windowTitle(), QString::fromUtf8(row.caption));
            EXPECT_EQ(c.size(), QSize(370, 190));
            EXPECT_EQ(c.ListBox->geometry(), QRect(0, 0, 369, 153));
            EXPECT_EQ(c.btnOK->geometry(), QRect(56, 160, 75, 25));
            EXPECT_EQ(c.btnCancel->geometry(), QRect(240, 160, 75, 25));
            EXPECT_EQ(c.btnOK->text(), QStringLiteral("OK"));
            EXPECT_EQ(c.btnCancel->text(), QStringLiteral("Zrušit"));
            EXPECT_FALSE(c.btnOK->isDefault() || c.btnOK->autoDefault());
            EXPECT_FALSE(c.btnCancel->isDefault() || c.btnCancel->autoDefault());
            EXPECT_EQ(c.focusWidget(), c.ListBox);
            EXPECT_EQ(c.ListBox->visualItemRect(c.ListBox->item(0)).height(), 13);
            const QList<QWidget*> order = row.listFirst
                ? QList<QWidget*>{c.ListBox, c.btnOK, c.btnCancel}
                : QList<QWidget*>{c.btnOK, c.btnCancel, c.ListBox};
            // The focus is placed on the first stop explicitly, so each Tab starts from a known
            // widget.
            order[0]->setFocus();
            Key(c, Qt::Key_Tab);
            EXPECT_EQ(c.focusWidget(), order[1]);
            Key(c, Qt::Key_Tab);
            EXPECT_EQ(c.focusWidget(), order[2]);
        });
    }
}

TEST_F(ChooserTest, ListsAreBuiltFromTheFoldersInSearchOrder)
{
    WriteSkin("x");
    WriteSkinText("x", {"X"});
    Folder("data/skins/y.qvs");
    WriteLevelSet("a", {"PES"});
    WriteText("data/levels/a.qvlb", std::string(18, '\0'));
    WriteLevelSet("b", {"PES"});
    // Sets whose cut name is empty or ends in a dot are left out of the list.
    WriteLevelSet("c.", {"PES"});   // "c..qvl": its cut name ends in a dot, as a scoring file's does
    WriteLevelSet("", {"PES"});     // ".qvl"
    Folder("data/levels/d.qvl");
    StartUp();

    std::vector<std::string> skins;
    for (const std::string& name : SearchOrder(Dir() + "data/skins/*.qvs"))
        skins.push_back(misc::StripExtension(name));
    std::vector<std::string> sets;
    // The chooser drops c..qvl and .qvl, whose cut names are "c." and empty, so the expected order
    // drops them too.
    for (const std::string& name : SearchOrder(Dir() + "data/levels/*.qvl"))
        if (name != "c..qvl" && name != ".qvl")
            sets.push_back(misc::StripExtension(name));

    std::vector<std::string> listed;
    Choose(frmMain->mSkin, [&](TChooserForm& c) { listed = Entries(c); });
    EXPECT_EQ(listed, skins);
    std::sort(listed.begin(), listed.end());
    // Sorting checks the contents apart from the order. y is a folder, yet it is listed like a
    // skin file.
    EXPECT_EQ(listed, (std::vector<std::string>{"new", "x", "y"}));

    Choose(frmMain->mLevely, [&](TChooserForm& c) { listed = Entries(c); });
    EXPECT_EQ(listed, sets);
    std::sort(listed.begin(), listed.end());
    // d.qvl is a folder and is listed. Neither "a." nor "c." nor an empty name appears.
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "d", "new"}));
}

TEST_F(ChooserTest, EveryShowRebuildsTheListWithNothingSelected)
{
    StartUp();
    Choose(frmMain->mSkin, [](TChooserForm& c) {
        // A selection is made and then cancelled, so the next show would start from it if the list
        // were not rebuilt.
        c.ListBox->SetItemIndex(0);
        c.btnCancel->click();
    });
    WriteSkin("noc");
    std::vector<std::string> listed;
    int selected = 0;
    Choose(frmMain->mSkin, [&](TChooserForm& c) {
        listed = Entries(c);
        selected = c.ListBox->ItemIndex();
    });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"new", "noc"}));
    // -1 means no entry is selected.
    EXPECT_EQ(selected, -1);

    QDir(QString::fromStdString(Dir() + "data/skins")).removeRecursively();
    Choose(frmMain->mSkin, [&](TChooserForm& c) { listed = Entries(c); });
    EXPECT_TRUE(listed.empty()) << "a missing folder gives an empty list";
}

TEST_F(ChooserTest, SkinChosenIsAppliedAtOnceAlsoWhenItIsTheOneInForce)
{
    WriteSkin("noc");
    WriteSkinText("noc", {"NOCNI ZPRAVA"});
    StartUp();
    ASSERT_EQ(frmMain->mtrxText->Text(), "%CVITEJTE");

    // false means the chooser closed after OK.
    EXPECT_FALSE(ChooseSkin("noc"));
    EXPECT_EQ(skin::SkinName, "noc");
    EXPECT_EQ(frmMain->mtrxText->Text(), "NOCNI ZPRAVA");

    frmMain->mtrxTextScrollDone();
    WriteSkinText("noc", {"NOVA ZPRAVA"});
    EXPECT_FALSE(ChooseSkin("noc"));
    // Choosing the skin already in force loads its files again, so the changed text shows.
    EXPECT_EQ(frmMain->mtrxText->Text(), "NOVA ZPRAVA") << "the skin in force is loaded again";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ChooserTest, SkinFailuresKeepTheChosenName)
{
    Folder("data/skins/y.qvs");   // listed, but no graphics file
    WriteText("data/skins/z.qvs", "garbage");
    StartUp();

    // A skin named by a folder with no graphics file reports one box, keeps the name and lets the
    // chooser close.
    EXPECT_FALSE(ChooseSkin("y")) << "a missing graphics file is reported and the chooser closes";
    EXPECT_EQ(skin::SkinName, "y");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Nepodařilo se otevřít soubor se skinem."));

    boxes.clear();
    // A file that cannot be read also keeps the name, but leaves the chooser open.
    EXPECT_TRUE(ChooseSkin("z")) << "a file that cannot be read leaves the chooser open";
    EXPECT_EQ(skin::SkinName, "z");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Talvo's Sypano"));
}

TEST_F(ChooserTest, LevelSetChosenWithoutAGameIsLoadedWithItsSummaryEachTime)
{
    WriteLevelSet("deti", {"MAMA", "TATA", "DUM"});
    StartUp();
    // Two rounds show that the same set chosen again is loaded again, with its summary box each
    // time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        boxes.clear();
        EXPECT_FALSE(ChooseLevels("deti"));
        EXPECT_EQ(spravalevelu::LevelSetName, "deti");
        EXPECT_EQ(spravalevelu::LevelCount, 3);
        ASSERT_EQ(boxes.size(), 1u) << "no question without a game";
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Informace"));
        // The count in the summary is the three levels written above.
        EXPECT_EQ(boxes[0].text, QStringLiteral("Ze souboru \"deti.qvl\" bylo v pořádku načteno 3 úrovní.\r") +
                                     ScoringStandard);
        EXPECT_EQ(misc::CurrentLevel, 0) << "no game starts";
        EXPECT_FALSE(frmMain->mPauza->Enabled());
    }
}

TEST_F(ChooserTest, NoKeepsTheRunningGameAndTheSet)
{
    WriteLevelSet("deti", {"MAMA"});
    StartUp();
    NewGame();
    bool timerOnBehindTheChooser = false;
    // The answer callback returns No only to the question and OK to any other box.
    answer = [](const ShownBox& box) { return box.text == Question ? int(vcl::IDNO) : int(vcl::IDOK); };
    EXPECT_FALSE(Choose(frmMain->mLevely, [&](TChooserForm& c) {
        // Recorded while the chooser shows, to check that opening it does not pause the game.
        timerOnBehindTheChooser = frmMain->DXTimer->Enabled() && !frmMain->mPauza->Checked();
        Select(c, "deti");
        c.btnOK->click();
    }));
    EXPECT_TRUE(timerOnBehindTheChooser) << "a chooser does not pause";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Opravdu?"));
    EXPECT_EQ(boxes[0].flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    // The standard set stays in force and the game stays at level 1.
    EXPECT_EQ(spravalevelu::LevelSetName, "new");
    EXPECT_EQ(misc::CurrentLevel, 1);
    EXPECT_TRUE(frmMain->DXTimer->Enabled());
    EXPECT_TRUE(frmMain->mPauza->Enabled());
}

// The game ends before the new set is loaded, and the top list judges it by the set it was
// played with: only games of "new" enter, whichever set is chosen to end them.
TEST_F(ChooserTest, YesEndsTheGameByItsOwnSetThenLoadsTheChosenOne)
{
    struct Case {
        const char* playing;
        const char* chosen;
        bool entered;
    };
    for (const Case c : {Case{"deti", "new", false}, Case{"new", "deti", true}}) {
        SCOPED_TRACE(c.chosen);
        // Each case starts from a fresh fixture, so a top-list entry from the first case cannot
        // reach the second.
        TearDown();
        SetUp();
        WriteLevelSet("deti", {"MAMA", "TATA"});
        StartUp();
        // The set name is changed before NewGame, so the game counts as played with that set.
        spravalevelu::LevelSetName = c.playing;
        NewGame();
        misc::Score = 700;
        boxes.clear();
        windowsShown.clear();
        int levelAtSummary = -1;
        // The level is read when the summary box appears. The summary's caption is added to
        // windowsShown, so its place among the other windows can be checked.
        answer = [&](const ShownBox& box) {
            if (box.caption == QStringLiteral("Informace")) {
                levelAtSummary = misc::CurrentLevel;
                windowsShown.push_back(box.caption);
            }
            return box.text == Question ? int(vcl::IDYES) : int(vcl::IDOK);
        };
        EXPECT_FALSE(ChooseLevels(c.chosen));
        EXPECT_EQ(levelAtSummary, 0) << "the game ends before the set is loaded";
        EXPECT_EQ(misc::CurrentLevel, 0);
        EXPECT_FALSE(frmMain->mPauza->Enabled());
        EXPECT_FALSE(frmMain->DXTimer->Enabled());
        EXPECT_EQ(spravalevelu::LevelSetName, c.chosen);
        // A game that qualifies shows the top-list windows between the chooser and the summary.
        const std::vector<QString> expected =
            c.entered ? std::vector<QString>{QStringLiteral("Vyberte levely"), QStringLiteral("Zápis do TopListu"),
                                             QStringLiteral("toplist"), QStringLiteral("Informace")}
                      : std::vector<QString>{QStringLiteral("Vyberte levely"), QStringLiteral("Informace")};
        EXPECT_EQ(windowsShown, expected);
        EXPECT_EQ(toplist::TopListTable[0].Score, c.entered ? 700 : 0);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, Question);
        EXPECT_EQ(boxes[1].caption, QStringLiteral("Informace"));
    }
}

TEST_F(ChooserTest, AGameThatEndsWhileTheQuestionStandsIsNotEndedTwice)
{
    WriteLevelSet("deti", {"MAMA"});
    StartUp();
    NewGame();
    misc::Score = 700;
    answer = [](const ShownBox& box) {
        if (box.text == Question)
            misc::CurrentLevel = 0;   // as if the game had ended meanwhile
        return box.text == Question ? int(vcl::IDYES) : int(vcl::IDOK);
    };
    EXPECT_FALSE(ChooseLevels("deti"));
    EXPECT_EQ(spravalevelu::LevelSetName, "deti");
    // No top-list window is shown and no score is entered. The set is still loaded once, with one
    // summary box.
    EXPECT_EQ(std::count(windowsShown.begin(), windowsShown.end(), QStringLiteral("Zápis do TopListu")), 0);
    EXPECT_EQ(toplist::TopListTable[0].Score, 0);
    EXPECT_EQ(BoxesWith(QStringLiteral("Ze souboru \"deti.qvl\" bylo v pořádku načteno 1 úrovní.\r") + ScoringStandard), 1);
}

TEST_F(ChooserTest, LevelSetFailuresKeepTheChosenName)
{
    Folder("data/levels/z.qvl");   // listed, but no set file
    StartUp();
    // Loads the standard set, which has 2 levels, so the check after the failed choice shows that
    // the loaded set was kept.
    spravalevelu::LoadLevelSet(false);
    ASSERT_EQ(spravalevelu::LevelCount, 2);

    EXPECT_FALSE(ChooseLevels("z")) << "a missing set is reported and the chooser closes";
    EXPECT_EQ(spravalevelu::LevelSetName, "z");
    // The name changes to z but the loaded levels are kept.
    EXPECT_EQ(spravalevelu::LevelCount, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Chyba"));

    // A block count that is no number: the load fails, and the chooser stays open.
    WriteLevelSet("bad", {"PES"});
    // Overwrites the set file with a scrambled text in which "mnoho" stands where a block count is
    // read as a number.
    WriteScrambledText(Dir() + "data/levels/bad.qvl", {"PES", "Otazka?", "Ano", "Ne", "", "", "1100", "mnoho"},
                       TextScrambleByte);
    boxes.clear();
    EXPECT_TRUE(ChooseLevels("bad"));
    EXPECT_EQ(spravalevelu::LevelSetName, "bad");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("'mnoho' is not a valid integer value."));
}

TEST_F(ChooserTest, EnterAndEscInTheListEscOnAButtonNothingWithoutASelection)
{
    WriteSkin("noc");
    WriteSkinText("noc", {"NOC"});
    StartUp();

    // Nothing selected: OK, Enter and a double click leave the chooser open and change nothing.
    EXPECT_TRUE(Choose(frmMain->mSkin, [](TChooserForm& c) {
        c.btnOK->click();
        Key(c, Qt::Key_Return);
        // With two entries of 13 pixels each, y=140 lies below the last entry, so the double click
        // hits no item.
        QTest::mouseDClick(c.ListBox->viewport(), Qt::LeftButton, {}, QPoint(100, 140));
    }));
    EXPECT_EQ(skin::SkinName, "new");

    // Esc while a button has the focus does nothing; in the list it cancels.
    bool openAfterEscOnButton = false;
    EXPECT_FALSE(Choose(frmMain->mSkin, [&](TChooserForm& c) {
        Select(c, "noc");
        c.btnOK->setFocus();
        Key(c, Qt::Key_Escape);
        openAfterEscOnButton = c.isVisible();
        // Esc pressed in the list closes the chooser without applying the selected "noc".
        c.ListBox->setFocus();
        Key(c, Qt::Key_Escape);
    }));
    EXPECT_TRUE(openAfterEscOnButton);
    EXPECT_EQ(skin::SkinName, "new");

    // Down from no selection selects the first entry; Enter applies the one selected.
    std::string first;
    EXPECT_FALSE(Choose(frmMain->mSkin, [&](TChooserForm& c) {
        // With nothing selected, Down selects index 0.
        Key(c, Qt::Key_Down);
        ASSERT_EQ(c.ListBox->ItemIndex(), 0);
        first = c.ListBox->Item(0);
        Key(c, Qt::Key_Return);
    }));
    EXPECT_EQ(skin::SkinName, first);

    // A double click on an entry applies it.
    EXPECT_FALSE(Choose(frmMain->mSkin, [&](TChooserForm& c) {
        Select(c, "noc");
        // The double click lands on the middle of the selected entry's rectangle.
        const QRect entry = c.ListBox->visualItemRect(c.ListBox->item(c.ListBox->ItemIndex()));
        QTest::mouseDClick(c.ListBox->viewport(), Qt::LeftButton, {}, entry.center());
    }));
    EXPECT_EQ(skin::SkinName, "noc");
}
