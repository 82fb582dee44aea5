// The about window and the help page.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/vcl/image.h"
#include "shared/scrambledtext.h"
#include "platform/vr/hotimage.h"
#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "game/toplist.h"
#include "tests/support/gamefixture.h"

namespace {

// The game's windows, made once for every test here.
::testing::Environment* const windows = ::testing::AddGlobalTestEnvironment(new fixture::GameWindows);

using fixture::Boxes;

const QString MissingHelpText = QStringLiteral(
    "Při instalaci hry jste odznačili možnost nainstalování nápovědy.\r\r"
    "Pokud chcete nápovědu zobrazit, musíte ji nejprve nainstalovat\r\r"
    "Spusťte znovu instalátor a tentokrát zaškrtněte součást Nápověda.");

QString DocsDir() { return QString::fromStdString(fixture::ProgramDir()) + QStringLiteral("docs"); }

class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::ClearBoxes();
        QDir(DocsDir()).removeRecursively();
        opened.clear();
        SetHelpPageOpener([this](const QString& path) { opened << path; });
    }
    void TearDown() override { SetHelpPageOpener({}); }

    // Shows the about window and runs `act` inside its modal loop; true when it closed itself.
    static bool ShowAndDo(std::function<void()> act)
    {
        bool closed = false;
        fixture::WhenShown(frmAbout, [act, &closed] {
            frmAbout->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frmAbout));
            act();
            QCoreApplication::processEvents();
            closed = !frmAbout->isVisible();
            if (!closed)
                frmAbout->Close();
        });
        frmAbout->ShowModal();
        return closed;
    }

    QStringList opened;
};

class Keys : public About, public ::testing::WithParamInterface<Qt::Key> {};

// The memo holds the focus whenever the window shows, and its keys close the window too.
TEST_P(Keys, CloseTheWindowWhileTheMemoHasTheFocus)
{
    bool memoFocused = false;
    const bool closed = ShowAndDo([&memoFocused] {
        memoFocused = frmAbout->Memo1->hasFocus();
        QTest::keyClick(frmAbout->windowHandle(), GetParam());
    });
    EXPECT_TRUE(memoFocused);
    EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(EscAndEnter, Keys, ::testing::Values(Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter));

TEST_F(About, OtherKeysNeitherCloseNorEdit)
{
    const QString credits = frmAbout->Memo1->toPlainText();
    const bool closed = ShowAndDo([] {
        for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_Space})
            QTest::keyClick(frmAbout->windowHandle(), key);
        QTest::keyClick(frmAbout->windowHandle(), Qt::Key_Backspace);
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(frmAbout->Memo1->toPlainText(), credits);
}

// The four credits stand whole in the memo, none wrapped or scrolled out of sight, in the
// 11-pixel "Arial" stand-in.
TEST_F(About, CreditsStandOnFourWholeLines)
{
    int lines = 0;
    int scrollRange = -1;
    ShowAndDo([&lines, &scrollRange] {
        for (QTextBlock block = frmAbout->Memo1->document()->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        scrollRange = frmAbout->Memo1->verticalScrollBar()->maximum();
    });
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(scrollRange, 0);
    const QFontInfo shown(frmAbout->Memo1->document()->defaultFont());
    EXPECT_EQ(shown.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(shown.pixelSize(), 11);
}

TEST_F(About, HratClosesTheWindow)
{
    EXPECT_TRUE(ShowAndDo([] { QTest::mouseClick(frmAbout->btnHrat, Qt::LeftButton); }));
}

struct HelpCase {
    const char* name;
    bool page;       // a file docs/sypano.html
    bool folder;     // a folder of that name instead
};

class JakHrat : public About, public ::testing::WithParamInterface<HelpCase> {};

// The page opens without a shell, or the warning shows over the window, which stays open.
TEST_P(JakHrat, OpensThePageOrWarns)
{
    const HelpCase& c = GetParam();
    QDir().mkpath(DocsDir());
    const QString page = DocsDir() + QStringLiteral("/sypano.html");
    if (c.page) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><title>x</title>");
    }
    if (c.folder)
        QDir().mkpath(page);

    const bool closed = ShowAndDo([] { QTest::mouseClick(frmAbout->btnJakHrat, Qt::LeftButton); });

    EXPECT_FALSE(closed) << "the about window stays open";
    if (c.page) {
        EXPECT_EQ(opened, QStringList{page});
        EXPECT_TRUE(Boxes.empty());
    } else {
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].text, MissingHelpText);
        EXPECT_EQ(Boxes[0].caption, QStringLiteral("Upozornění"));
        EXPECT_EQ(Boxes[0].flags, vcl::MB_ICONWARNING | vcl::MB_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JakHrat,
                         ::testing::Values(HelpCase{"PagePresent", true, false},
                                           HelpCase{"PageMissing", false, false},
                                           HelpCase{"FolderOfThatName", false, true}),
                         [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// The menu's entry point takes the same steps.
TEST_F(About, MenuHelpWarnsTheSame)
{
    frmMain->mNapovedaClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, MissingHelpText);
}

TEST_F(About, TitlePictureIsTakenOnceAtCreation)
{
    const QImage title = frmMain->DXImageListMisc.Items(0).Picture;
    TfrmAbout window;
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(window.Image->Picture(), title);
    frmMain->DXImageListMisc.Items(0).Picture.fill(Qt::green);
    EXPECT_EQ(window.Image->Picture(), title);
    fixture::GiveBaseGraphics();
}

// Without the base graphics the error is shown and the window is made all the same.
TEST_F(About, MissingTitlePictureShowsTheErrorAndTheWindowStillWorks)
{
    frmMain->DXImageListMisc.AllItems().clear();
    TfrmAbout window;
    fixture::GiveBaseGraphics();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, QStringLiteral("List index out of bounds (0)"));
    EXPECT_TRUE(window.Image->Picture().isNull());
    const QStringList credits = window.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(credits.size(), 4);
    EXPECT_EQ(credits[0], QStringLiteral("V tomto programu bylo použito těchto komponent:"));
}

// The page the build ships works offline: every picture and link it names is beside it, and
// it gives the key byte the game's files are really scrambled with.
TEST(ShippedHelpPage, IsCompleteAndSelfContained)
{
    const QString page = QString::fromLocal8Bit(qgetenv("SYPANO_BIN_DIR")) + QStringLiteral("/docs/sypano.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>%1</strong>").arg(TextScrambleByte)));
    EXPECT_FALSE(html.contains(QLatin1Char('@'))) << "a placeholder was left unfilled";

    const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\"]*)\""));
    int pictures = 0;
    for (const auto& match : reference.globalMatch(html)) {
        const QString target = match.captured(1);
        if (target.startsWith(QLatin1Char('#'))) {
            EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(target.mid(1)))) << target.toStdString();
            continue;
        }
        EXPECT_FALSE(target.contains(QLatin1Char(':'))) << "not offline: " << target.toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(page).dir(), target).isFile()) << target.toStdString();
        pictures += target.endsWith(QLatin1String(".png"));
    }
    EXPECT_GE(pictures, 12) << "every special block with its tile";
}

} // namespace
