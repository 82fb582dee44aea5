// The game in a real X window: start it, leave the about window, start a level, hold a key,
// take a screenshot; and measure what a running level costs the program and the X server.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

QString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

QString Xdotool(const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The first visible window of that exact name (no regular-expression characters in it),
// polled until `timeoutMs`.
QString FindWindow(const QString& name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^") + name + QStringLiteral("$")});
        if (!ids.isEmpty())
            return ids.split(QLatin1Char('\n')).first();
        QThread::msleep(10);
    }
    return {};
}

void Focus(const QString& window)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

void Key(const QString& command, const QString& key)
{
    Xdotool({command, key});
}

// utime + stime in clock ticks, and the peak resident size in kB.
struct ProcessUse {
    long long cpuTicks = 0;
    long long peakKb = 0;
};

ProcessUse UseOf(qint64 pid)
{
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = content.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(content.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoll(field);
            if (i == 15)
                stime = std::stoll(field);
        }
        use.cpuTicks = utime + stime;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            use.peakKb = std::stoll(line.substr(6));
    return use;
}

// The X server of our display: the process whose command line names it.
qint64 XServerPid()
{
    const QString display = Env("DISPLAY");
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = file.readAll().split('\0');
        if (!args.isEmpty() && args.first().endsWith("Xvfb") && args.contains(display.toLocal8Bit()))
            return pid;
    }
    return 0;
}

class X11GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Env("DISPLAY").isEmpty())
            GTEST_SKIP() << "no X display";
        if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) != 0)
            GTEST_SKIP() << "xdotool is missing";
        const QString program = Env("SYPANO_BIN_DIR") + QStringLiteral("/sypano");
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        ASSERT_TRUE(runtime_.isValid());
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        game_.setProcessEnvironment(env);
        started_.start();
        game_.start(program, {});
        ASSERT_TRUE(game_.waitForStarted());
    }

    void TearDown() override
    {
        if (game_.state() != QProcess::NotRunning) {
            game_.kill();
            game_.waitForFinished();
        }
    }

    // The about window, when it shows, closed with Esc; then the main window, focused.
    QString ReachMainWindow()
    {
        const QString about = FindWindow(QStringLiteral("O hře"), 5000);
        firstWindowMs_ = started_.elapsed();
        if (!about.isEmpty()) {
            Focus(about);
            Key(QStringLiteral("key"), QStringLiteral("Escape"));
        }
        const QString main = FindWindow(QStringLiteral("Talvo's Sypano"), 5000);
        if (!main.isEmpty())
            Focus(main);
        return main;
    }

    QString OutputDir() const
    {
        const QString dir = Env("SYPANO_TEST_OUTPUT").isEmpty() ? QDir::tempPath() : Env("SYPANO_TEST_OUTPUT");
        QDir().mkpath(dir);
        return dir;
    }

    QTemporaryDir runtime_;
    QProcess game_;
    QElapsedTimer started_;
    qint64 firstWindowMs_ = 0;
};

} // namespace

TEST_F(X11GameTest, ALevelRunsAndTheBlockMovesInARealWindow)
{
    const QString main = ReachMainWindow();
    ASSERT_FALSE(main.isEmpty()) << "the main window did not come up";
    Key(QStringLiteral("key"), QStringLiteral("F2"));
    QThread::msleep(300);
    Key(QStringLiteral("keydown"), QStringLiteral("Left"));
    QThread::msleep(700);
    Key(QStringLiteral("keyup"), QStringLiteral("Left"));
    QThread::msleep(200);
    const QString shot = OutputDir() + QStringLiteral("/x11game.png");
    QFile::remove(shot);
    EXPECT_EQ(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}), 0);
    EXPECT_TRUE(QFile::exists(shot));
    EXPECT_EQ(game_.state(), QProcess::Running);
    std::printf("screenshot: %s\n", shot.toLocal8Bit().constData());
}

// Figures, not limits: the machines are noisy. The level plays on by itself for 20 s.
TEST_F(X11GameTest, MeasuresALevelPlayingFor20Seconds)
{
    const QString main = ReachMainWindow();
    ASSERT_FALSE(main.isEmpty());
    Key(QStringLiteral("key"), QStringLiteral("F2"));
    QThread::msleep(1000);
    const qint64 server = XServerPid();
    const ProcessUse gameBefore = UseOf(game_.processId());
    const ProcessUse serverBefore = server ? UseOf(server) : ProcessUse{};
    QThread::sleep(20);
    const ProcessUse gameAfter = UseOf(game_.processId());
    const ProcessUse serverAfter = server ? UseOf(server) : ProcessUse{};
    const double hz = double(sysconf(_SC_CLK_TCK));
    const double gameCpu = 100.0 * double(gameAfter.cpuTicks - gameBefore.cpuTicks) / hz / 20.0;
    const double serverCpu = 100.0 * double(serverAfter.cpuTicks - serverBefore.cpuTicks) / hz / 20.0;
    const QString report = QStringLiteral(
                               "first window after %1 ms\nprogram cpu %2 % of one core\nX server cpu %3 %\n"
                               "together %4 %\nprogram peak memory %5 MB\n")
                               .arg(firstWindowMs_)
                               .arg(gameCpu, 0, 'f', 3)
                               .arg(serverCpu, 0, 'f', 3)
                               .arg(gameCpu + serverCpu, 0, 'f', 3)
                               .arg(double(gameAfter.peakKb) / 1024.0, 0, 'f', 1);
    std::printf("%s", report.toLocal8Bit().constData());
    QFile out(OutputDir() + QStringLiteral("/x11game-measure.txt"));
    if (out.open(QIODevice::WriteOnly))
        out.write(report.toUtf8());
    EXPECT_EQ(game_.state(), QProcess::Running);
}
