// The game in a real X window: past the about window, a new game, the level won with the hidden
// command, the question answered with the mouse. Screenshots of the end-of-level window are
// left in the test's output folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "tests/support/screenshot.h"
#include "tests/support/xdotool.h"

namespace {

// Plays one level of the game in a real X session through xdotool. The test starts the game with a
// temporary runtime folder and clicks "Hrát!" in the about window. It then starts a game with F2,
// wins the level with the hidden Ctrl+Alt+L, and clicks the first answer in the end-of-level
// window. Each click point is the window's top-left, read from xdotool, plus a fixed offset inside
// that window. Screenshots go to SYPANO_TEST_OUTPUT_DIR through the QGuiApplication made in main.
QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

using xtest::Run;
using xtest::WaitForWindow;
using xtest::WaitUntilGone;
using xtest::Xdotool;
using xtest::Keys;

// Parses xdotool's --shell output, lines such as "X=120" and "Y=45". A line that is missing leaves
// that coordinate at 0, so a click would land near the screen's corner.
QPoint TopLeft(const QString& window)
{
    const QStringList lines = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                  .split(QLatin1Char('\n'));
    QPoint p;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("X=")))
            p.setX(line.mid(2).toInt());
        if (line.startsWith(QLatin1String("Y=")))
            p.setY(line.mid(2).toInt());
    }
    return p;
}

// Works in screen coordinates, so the target window does not need the focus first.
void ClickAt(QPoint p)
{
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    QThread::msleep(150);
    Xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void Screenshot(const QString& path) { EXPECT_TRUE(SaveScreenshot(path)) << path.toStdString(); }

class RealWindow : public ::testing::Test {
protected:
    // The game is still running when the test ends, even after a passing run, so it is killed
    // here. The wait for it to finish is capped at 5 s.
    void TearDown() override
    {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(5000);
        }
    }
    QProcess game;
};

TEST_F(RealWindow, WinALevelAndAnswerTheQuestion)
{
    if (Env("DISPLAY").isEmpty())
        GTEST_SKIP() << "no X display";
    const QString out = Env("SYPANO_TEST_OUTPUT_DIR");
    QDir().mkpath(out);
    QTemporaryDir runtime;
    ASSERT_TRUE(xtest::StartGame(game, runtime.path()));

    const auto about = WaitForWindow(QStringLiteral("O hře"));
    ASSERT_TRUE(about) << "the about window did not show";
    ClickAt(TopLeft(*about) + QPoint(192 + 42, 312 + 12));   // "Hrát!"
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("O hře"), 5000));

    const auto main = WaitForWindow(QStringLiteral("Talvo's Sypano"));
    ASSERT_TRUE(main) << "the main window did not show";
    Keys(*main, QStringLiteral("F2"));
    // Gives the new level time to start before the hidden command is sent.
    QThread::msleep(1500);
    Keys(*main, QStringLiteral("ctrl+alt+l"));

    const auto endLevel = WaitForWindow(QStringLiteral("Konec Levelu"));
    ASSERT_TRUE(endLevel) << "the end-of-level window did not show";
    QThread::msleep(500);
    Screenshot(out + QStringLiteral("/endlevel-question.png"));
    // The end-of-level window's corner is read once; both the answer click and its offset depend
    // on it.
    const QPoint origin = TopLeft(*endLevel);
    ClickAt(origin + QPoint(150, 128 + 10));                   // answer 1
    QThread::msleep(400);
    Screenshot(out + QStringLiteral("/endlevel-answered.png"));
    EXPECT_TRUE(WaitUntilGone(QStringLiteral("Konec Levelu"), 5000)) << "the window did not close after the answer";

    QThread::msleep(500);
    Screenshot(out + QStringLiteral("/endlevel-next-level.png"));
    EXPECT_EQ(game.state(), QProcess::Running) << "the game went on";
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);   // the screenshots are taken through it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
