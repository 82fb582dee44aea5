// The game started where there is no display: one line on the error output and status 1,
// never an abort.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A display number that no X server on this machine listens at.
QString UnusedDisplay()
{
    for (int n = 32000;; ++n) {
        if (!QFile::exists(QStringLiteral("%1/.X11-unix/X%2").arg(QDir::tempPath()).arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

struct NoDisplayCase {
    const char* name;
    bool displaySet;
    const char* why;
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, EndsWithOneLineAndStatusOne)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        env.remove(QString::fromLatin1(name));
    const QString display = UnusedDisplay();
    if (GetParam().displaySet)
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));

    QProcess game;
    game.setProcessEnvironment(env);
    game.start(qEnvironmentVariable("SYPANO_BIN_DIR") + QStringLiteral("/sypano"), {});
    ASSERT_TRUE(game.waitForStarted(5000));
    ASSERT_TRUE(game.waitForFinished(10000));

    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "no signal, no core";
    EXPECT_EQ(game.exitCode(), 1);
    const QString why = QString::fromUtf8(GetParam().why).arg(display);
    EXPECT_EQ(QString::fromLocal8Bit(game.readAllStandardError()),
              QStringLiteral("sypano: no display to show the windows on (%1)\n").arg(why));
    EXPECT_TRUE(game.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    ::testing::Values(NoDisplayCase{"Unset", false, "DISPLAY is not set"},
                      NoDisplayCase{"NoServer", true, "no X server answers at DISPLAY \"%1\""}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

} // namespace
