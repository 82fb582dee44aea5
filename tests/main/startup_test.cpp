// Start-up: the data files each present, missing or unreadable, and what the window then holds.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

#include "game/main.h"
#include "game/misc.h"
#include "game/readahead.h"
#include "game/skin.h"
#include "game/spravalevelu.h"
#include "platform/dx/picturelist.h"
#include "platform/vcl/menu.h"
#include "platform/vr/matrix.h"
#include "tests/support/gamefixture.h"

namespace {

// These are the error texts the missing-file cases look for. The start-up tests match each box on
// both text and caption.
const QString BaseGraphicsMissing =
    QStringLiteral("Nepodařilo se otevřít soubor se základní grafikou!\rZkontrolujte instalaci!");
const QString SkinGraphicsMissing = QStringLiteral("Nepodařilo se otevřít soubor se skinem.");

// True if any shown box has both the given text and caption. The order of the boxes and any other
// boxes are ignored.
bool HasBox(const std::vector<ShownBox>& boxes, const QString& text, const QString& caption)
{
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const ShownBox& b) { return b.text == text && b.caption == caption; });
}

} // namespace

using StartUpTest = GameTest;

TEST_F(StartUpTest, WithAllDataTheAboutWindowShowsAloneAndNoGameRuns)
{
    WriteStandardData();
    CreateWindows();
    bool mainVisibleDuringAbout = true;
    // The flag starts true, so the test also fails if the queued check never runs while the about
    // window is open.
    QTimer::singleShot(0, [&] { mainVisibleDuringAbout = frmMain->isVisible(); });
    frmMain->ShowFirst();

    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(windowsShown, std::vector<QString>{QStringLiteral("about")});
    EXPECT_FALSE(mainVisibleDuringAbout);
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_EQ(misc::ProgramDir, Dir());
    EXPECT_EQ(skin::SkinName, "new");
    EXPECT_EQ(spravalevelu::LevelSetName, "new");
    // The level set is read only when a game starts, as F2 does in the command tests.
    EXPECT_EQ(spravalevelu::LevelCount, 0) << "no level set is read at start-up";
    EXPECT_EQ(misc::CurrentLevel, 0);
    EXPECT_EQ(frmMain->DXImageListMisc.Count(), 2);
    EXPECT_EQ(frmMain->DXImageListGame.Count(), 6);
    EXPECT_TRUE(misc::SoundsLoaded);
    EXPECT_TRUE(frmMain->mZvuky->Enabled() && frmMain->mZvuky->Checked());
    EXPECT_TRUE(frmMain->mHudba->Enabled() && frmMain->mHudba->Checked());
    // The list is sorted because the test does not depend on the order in which the music folder
    // is listed.
    std::vector<std::string> music = misc::MusicFiles;
    std::sort(music.begin(), music.end());
    EXPECT_EQ(music, (std::vector<std::string>{"dva.mid", "jedna.mid"}));
    EXPECT_FALSE(frmMain->mPauza->Enabled());
    EXPECT_FALSE(frmMain->mPauza->Checked());
    EXPECT_FALSE(frmMain->DXTimer->Enabled());
    EXPECT_EQ(frmMain->mtrxText->Text(), "%CVITEJTE");
    EXPECT_TRUE(frmMain->mtrxText->AutoScroll());
    EXPECT_EQ(frmMain->windowTitle(), QStringLiteral("Talvo's Sypano"));
    // The central area is 400x330: the 400x300 drawing area at the origin, with the strip below it
    // at y = 304.
    EXPECT_EQ(frmMain->centralWidget()->size(), QSize(400, 330));
    EXPECT_EQ(frmMain->DXDraw->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(frmMain->mtrxText->pos(), QPoint(9, 304));
}

struct MissingFileCase {
    // Each case gives a path under Dir() to remove before start-up and the checks on the boxes
    // that start-up then shows.
    const char* relative;
    std::function<void(const std::vector<ShownBox>&)> check;
};

// Removes a directory such as data/music together with its contents, or a single file.
void RemovePath(const std::string& path)
{
    const QString p = QString::fromStdString(path);
    if (QFileInfo(p).isDir())
        QDir(p).removeRecursively();
    else
        QFile::remove(p);
}

TEST_F(StartUpTest, EachMissingFileIsReportedOrSwitchedOffAndStartUpGoesOn)
{
    // Missing base graphics or skin pictures are reported with "Chyba". Missing sounds, music or
    // skin text are switched off or replaced without any box.
    const std::vector<MissingFileCase> cases = {
        {"data/screen.src",
         [](const std::vector<ShownBox>& boxes) {
             EXPECT_TRUE(HasBox(boxes, BaseGraphicsMissing, QStringLiteral("Chyba")));
             EXPECT_EQ(frmMain->DXImageListMisc.Count(), 0);
         }},
        {"data/sounds/sfx.qvs",
         [](const std::vector<ShownBox>& boxes) {
             EXPECT_TRUE(boxes.empty());
             EXPECT_FALSE(misc::SoundsLoaded);
             EXPECT_FALSE(frmMain->mZvuky->Enabled());
             EXPECT_FALSE(frmMain->mZvuky->Checked());
         }},
        {"data/music",
         [](const std::vector<ShownBox>& boxes) {
             EXPECT_TRUE(boxes.empty());
             EXPECT_TRUE(misc::MusicFiles.empty());
             EXPECT_FALSE(frmMain->mHudba->Enabled());
             EXPECT_FALSE(frmMain->mHudba->Checked());
         }},
        {"data/skins/new.qvs",
         [](const std::vector<ShownBox>& boxes) {
             EXPECT_TRUE(HasBox(boxes, SkinGraphicsMissing, QStringLiteral("Chyba")));
             EXPECT_EQ(frmMain->DXImageListGame.Count(), 0);
             EXPECT_EQ(frmMain->mtrxText->Text(), "%CVITEJTE");
         }},
        {"data/skins/new.qvt",
         [](const std::vector<ShownBox>& boxes) {
             EXPECT_TRUE(boxes.empty());
             EXPECT_EQ(frmMain->mtrxText->Text(), skin::BuiltInMessage);
         }},
    };
    for (const MissingFileCase& c : cases) {
        SCOPED_TRACE(c.relative);
        // The boxes and windows are cleared between cases, so each check sees only its own
        // start-up.
        TearDown();
        boxes.clear();
        windowsShown.clear();
        SetUp();
        WriteStandardData();
        RemovePath(Dir() + c.relative);
        StartUp();
        c.check(boxes);
        EXPECT_TRUE(frmMain->isVisible()) << "start-up went on";
        EXPECT_EQ(windowsShown.front(), QStringLiteral("about"));
    }
}

TEST_F(StartUpTest, AFolderNamedLikeAMusicFileIsListed)
{
    WriteStandardData();
    QDir(QString::fromStdString(Dir() + "data/music")).removeRecursively();
    // A directory named slozka.mid is listed as music and enables the music item. The listing goes
    // by name, not by file type.
    QDir().mkpath(QString::fromStdString(Dir() + "data/music/slozka.mid"));
    StartUp();
    EXPECT_EQ(misc::MusicFiles, std::vector<std::string>{"slozka.mid"});
    EXPECT_TRUE(frmMain->mHudba->Enabled());
}

// A damaged collection file is reported, and the later steps still run.
TEST_F(StartUpTest, AnUnreadableCollectionFileIsReportedAndTheLaterStepsStillRun)
{
    WriteStandardData();
    WriteText("data/screen.src", "not a collection");
    WriteText("data/sounds/sfx.qvs", "nor this");
    StartUp();

    const auto titled = std::count_if(boxes.begin(), boxes.end(), [](const ShownBox& b) {
        return b.caption == QStringLiteral("Talvo's Sypano");
    });
    // At least two boxes carry the title caption, one for each damaged collection file. Music and
    // skin pictures load as usual afterwards.
    EXPECT_GE(titled, 2) << "one error box for each damaged file";
    EXPECT_FALSE(misc::SoundsLoaded);
    EXPECT_FALSE(frmMain->mZvuky->Enabled());
    EXPECT_FALSE(frmMain->mZvuky->Checked());
    EXPECT_EQ(misc::MusicFiles.size(), 2u);
    EXPECT_TRUE(frmMain->mHudba->Enabled());
    EXPECT_EQ(frmMain->DXImageListGame.Count(), 6);
    EXPECT_TRUE(frmMain->isVisible());
}


// The program reads the base graphics and the sound effects before the windows exist. What the
// windows then take is what they would have read themselves: the same lists, the same boxes in
// the same order, for whole files and for damaged ones; a reading is taken once.
TEST_F(StartUpTest, FilesReadAheadGiveTheSameStartUpAsFilesReadAtTheirStep)
{
    struct Case {
        const char* name;
        bool damaged;
    };
    const std::vector<Case> cases = {{"whole files", false}, {"damaged files", true}};
    struct Outcome {
        std::vector<std::pair<QString, QString>> boxes;
        int pictures = 0;
        QImage title;
        int waves = 0;
        bool soundsLoaded = false;
    };
    // Each call rebuilds the fixture and optionally starts reading ahead, then records the boxes,
    // pictures, sounds and first picture of the start-up.
    auto startUp = [this](const Case& c, bool ahead) {
        TearDown();
        boxes.clear();
        windowsShown.clear();
        SetUp();
        WriteStandardData();
        if (c.damaged) {
            WriteText("data/screen.src", "not a collection");
            WriteText("data/sounds/sfx.qvs", "nor this");
        }
        const std::string pictures = Dir() + "data/screen.src";
        if (ahead)
            readahead::Start(pictures, Dir() + "data/sounds/sfx.qvs");
        StartUp();
        Outcome o;
        for (const ShownBox& b : boxes)
            o.boxes.emplace_back(b.text, b.caption);
        o.pictures = frmMain->DXImageListMisc.Count();
        if (o.pictures > 0)
            o.title = frmMain->DXImageListMisc.Items(0).Picture;
        o.waves = frmMain->DXWaveList.Count();
        o.soundsLoaded = misc::SoundsLoaded;
        dx::PictureList again;
        // The call returns false in both runs. In the run without read-ahead nothing was started.
        // In the read-ahead run the windows have already taken the reading.
        EXPECT_FALSE(readahead::TakePictures(pictures, again)) << "taken once only";
        // The reading is stopped at the end of each run, so the next run starts without one.
        readahead::Stop();
        return o;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome atStep = startUp(c, false);
        const Outcome ahead = startUp(c, true);
        EXPECT_EQ(ahead.boxes, atStep.boxes);
        EXPECT_EQ(ahead.pictures, atStep.pictures);
        EXPECT_TRUE(ahead.title == atStep.title);
        EXPECT_EQ(ahead.waves, atStep.waves);
        EXPECT_EQ(ahead.soundsLoaded, atStep.soundsLoaded);
    }
}

// A reading started for other files is not taken: the windows read their own.
TEST_F(StartUpTest, AReadingOfOtherFilesIsNotTaken)
{
    // The reading ahead is for elsewhere.src, which would raise an error box if it were taken. The
    // standard files are read instead: no box, 2 pictures, and sounds loaded.
    WriteStandardData();
    WriteText("elsewhere.src", "not a collection");
    readahead::Start(Dir() + "elsewhere.src", Dir() + "elsewhere.qvs");
    StartUp();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(frmMain->DXImageListMisc.Count(), 2);
    EXPECT_TRUE(misc::SoundsLoaded);
    readahead::Stop();
}
