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

namespace {

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList& args) { return Run(QStringLiteral("xdotool"), args); }

// The first visible window with exactly this title, waited for up to `ms`.
std::optional<QString> WaitForWindow(const QString& title, int ms = 10000)
{
    for (int waited = 0; waited < ms; waited += 100) {
        const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)});
        if (!ids.isEmpty())
            return ids.split(QLatin1Char('\n')).first();
        QThread::msleep(100);
    }
    return std::nullopt;
}

bool WaitUntilGone(const QString& title, int ms)
{
    for (int waited = 0; waited < ms; waited += 100) {
        if (Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral("^%1$").arg(title)})
                .isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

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

void ClickAt(QPoint p)
{
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    QThread::msleep(150);
    Xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void Keys(const QString& window, const QString& keys)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    QThread::msleep(200);
    Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void Screenshot(const QString& path) { EXPECT_TRUE(SaveScreenshot(path)) << path.toStdString(); }

class RealWindow : public ::testing::Test {
protected:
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
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    game.setProcessEnvironment(env);
    game.start(Env("SYPANO_BIN_DIR") + QStringLiteral("/sypano"), {});
    ASSERT_TRUE(game.waitForStarted(5000));

    const auto about = WaitForWindow(QStringLiteral("O hře"));
    ASSERT_TRUE(about) << "the about window did not show";
    ClickAt(TopLeft(*about) + QPoint(192 + 42, 312 + 12));   // "Hrát!"
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("O hře"), 5000));

    const auto main = WaitForWindow(QStringLiteral("Talvo's Sypano"));
    ASSERT_TRUE(main) << "the main window did not show";
    Keys(*main, QStringLiteral("F2"));
    QThread::msleep(1500);
    Keys(*main, QStringLiteral("ctrl+alt+l"));

    const auto endLevel = WaitForWindow(QStringLiteral("Konec Levelu"));
    ASSERT_TRUE(endLevel) << "the end-of-level window did not show";
    QThread::msleep(500);
    Screenshot(out + QStringLiteral("/endlevel-question.png"));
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
