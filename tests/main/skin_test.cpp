// Skins: which message file is read, the rotation of the messages, and the pictures.
#include <QDir>
#include <QFile>

#include "game/main.h"
#include "game/misc.h"
#include "game/skin.h"
#include "platform/vcl/application.h"
#include "platform/vr/matrix.h"
#include "tests/support/gamefixture.h"

namespace {

class SkinTest : public GameTest {
protected:
    // Start-up is left to each test, so a test can write its own message file before the program
    // reads it.
    void SetUp() override
    {
        GameTest::SetUp();
        WriteStandardData();
    }

    std::vector<std::string> Numbered(int n)
    {
        // Lines "ZPRAVA 0", "ZPRAVA 1" and so on are distinct, so the order in which they are
        // shown is visible.
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back("ZPRAVA " + std::to_string(i));
        return lines;
    }

    // The messages the strip shows, starting with the one in it now.
    std::vector<std::string> Shown(int count)
    {
        std::vector<std::string> shown{frmMain->mtrxText->Text()};
        for (int i = 1; i < count; ++i) {
            // Each scroll-done call moves the strip to the next message, as the end of a scroll
            // does.
            frmMain->mtrxTextScrollDone();
            shown.push_back(frmMain->mtrxText->Text());
        }
        return shown;
    }
};

struct RotationCase {
    int lines;
    int cycle;   // how many messages take part
};

} // namespace

TEST_F(SkinTest, MessagesRotateInFileOrderModulo256Lines)
{
    // Only the first (lines mod 256) messages take part once there are more than 256 lines. For
    // example, 300 lines give a cycle of 44, messages 0 to 43. Showing 2*cycle + 1 messages makes
    // the rotation wrap twice.
    for (const RotationCase c : {RotationCase{1, 1}, RotationCase{3, 3}, RotationCase{256, 256}, RotationCase{300, 44}}) {
        SCOPED_TRACE(c.lines);
        // TearDown and then SetUp give each case a fresh program and data directory.
        TearDown();
        SetUp();
        WriteSkinText("new", Numbered(c.lines));
        StartUp();
        const std::vector<std::string> shown = Shown(2 * c.cycle + 1);
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], "ZPRAVA " + std::to_string(static_cast<int>(i) % c.cycle)) << i;
    }
}

// The about window stands before the skin is loaded, however long the player reads it.
TEST_F(SkinTest, BeforeTheFirstSkinTheStripIsEmptyAndStill)
{
    // Only the windows are created and no skin is loaded. The strip stands still, and a
    // scroll-done leaves it with empty text.
    CreateWindows();
    EXPECT_FALSE(frmMain->mtrxText->AutoScroll());
    frmMain->mtrxTextScrollDone();
    EXPECT_EQ(frmMain->mtrxText->Text(), "");
}

TEST_F(SkinTest, AnEmptyMessageRunsTheStripBlankForItsWidth)
{
    WriteSkinText("new", {"AB", "", "CD"});
    StartUp();
    vr::TVrMatrix* strip = frmMain->mtrxText;
    // The steps are bounded at 100, so a strip that never changes fails instead of looping
    // forever.
    for (int i = 0; i < 100 && strip->Text() == "AB"; ++i)
        strip->Step();
    ASSERT_EQ(strip->Text(), "");
    int steps = 0;
    while (steps < 100 && strip->Text().empty()) {
        strip->Step();
        ++steps;
    }
    EXPECT_EQ(strip->Text(), "CD");
    // The blank message takes 24 steps before CD replaces it.
    EXPECT_EQ(steps, 24);
}

TEST_F(SkinTest, TheOwnTextFileThenTheStandardOneThenTheBuiltInMessage)
{
    WriteSkin("noc");
    StartUp();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string first;
    };
    // The fallback order is the skin's own text file, then the standard new.qvt, then the built-in
    // message. An empty own file goes straight to the built-in message without trying the standard
    // file.
    const std::vector<Case> cases = {
        {"own file", [&] { WriteSkinText("noc", {"NOCNI"}); }, "NOCNI"},
        {"own file empty", [&] { WriteText("data/skins/noc.qvt", ""); }, skin::BuiltInMessage},
        {"own file missing", [&] { QFile::remove(QString::fromStdString(Dir() + "data/skins/noc.qvt")); }, "%CVITEJTE"},
        {"no file at all", [&] { QFile::remove(QString::fromStdString(Dir() + "data/skins/new.qvt")); },
         skin::BuiltInMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // The name is set again before each load, which reads the skin named by SkinName.
        skin::SkinName = "noc";
        skin::LoadSkin();
        EXPECT_EQ(frmMain->mtrxText->Text(), c.first);
        EXPECT_EQ(skin::SkinTextIndex, 0);
        EXPECT_TRUE(frmMain->mtrxText->AutoScroll());
    }
    // With the built-in message alone, each advance shows it again, and no case raised a box.
    EXPECT_EQ(Shown(3), std::vector<std::string>(3, skin::BuiltInMessage));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SkinTest, ASkinWithoutPicturesKeepsThePreviousOnesAndTakesItsMessages)
{
    StartUp();
    const QImage before = frmMain->DXImageListGame.Items(0).Picture;
    WriteSkinText("ztracena", {"ZTRACENA"});
    skin::SkinName = "ztracena";
    skin::LoadSkin();
    ASSERT_EQ(boxes.size(), 1u);
    // A skin with a text file but no picture file raises one error box. It still takes its
    // messages while the six pictures loaded before stay unchanged.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Nepodařilo se otevřít soubor se skinem."));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Chyba"));
    EXPECT_EQ(frmMain->mtrxText->Text(), "ZTRACENA");
    ASSERT_EQ(frmMain->DXImageListGame.Count(), 6);
    EXPECT_EQ(frmMain->DXImageListGame.Items(0).Picture, before);
}

TEST_F(SkinTest, AnUnreadableTextFileChangesNothingButTheName)
{
    StartUp();
    WriteSkinText("zamcena", {"X"});
    const QString path = QString::fromStdString(Dir() + "data/skins/zamcena.qvt");
    // Empty permissions remove all access. If the file can still be opened, the rights in use read
    // anything, and the case cannot be shown.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    skin::SkinName = "zamcena";
    vcl::Dispatch([] { skin::LoadSkin(); });
    ASSERT_EQ(boxes.size(), 1u);
    // The open error is reported in a box, and the strip keeps the standard first message from
    // start-up.
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot open file")));
    EXPECT_EQ(frmMain->mtrxText->Text(), "%CVITEJTE");
}
