// The game in a real X window: start it, leave the about window, start a level, hold a key,
// take a screenshot; and measure what a running level costs the program and the X server.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>

#include "tests/support/screenshot.h"

// Xlib last: its macros (None, Bool, Status, True, ...) would clash with the headers above.
#include <X11/Xlib.h>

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

// Watches the root window of DISPLAY for top-level windows being mapped. Made before the
// program starts, so that its first window cannot be missed.
class MapWatch {
public:
    MapWatch()
        : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        XSelectInput(display_, XDefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~MapWatch()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool IsOpen() const { return display_ != nullptr; }

    // Milliseconds on `clock` when the first window other than an override-redirect one (a menu,
    // a tooltip) is mapped on the root, or -1 when none is by `deadlineMs` on that clock.
    double FirstMapMs(const QElapsedTimer& clock, qint64 deadlineMs)
    {
        if (!display_)
            return -1;
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return double(clock.nsecsElapsed()) / 1e6;
            }
            const qint64 left = deadlineMs - clock.elapsed();
            if (left <= 0)
                return -1;
            pollfd connection{XConnectionNumber(display_), POLLIN, 0};
            if (poll(&connection, 1, int(left)) < 0 && errno != EINTR)
                return -1;
        }
    }

private:
    Display* display_;
};

// The CPU time a process has used, in nanoseconds, and the peak resident size in kB.
// The process's CPU-time clock is read first: the scheduler's nanosecond runtime summed over
// all its threads, those that have already ended included (unlike /proc/PID/schedstat, which
// is the main thread's alone, or a sum over /proc/PID/task/*/schedstat, which loses the threads
// that ended). When that clock cannot be read, utime + stime from /proc/PID/stat, in whole
// clock ticks (10 ms each where USER_HZ is 100).
struct ProcessUse {
    long long clockNs = -1; // -1: the CPU-time clock could not be read
    long long ticksNs = 0;
    long long peakKb = 0;
};

// The CPU time used from `before` to `after`, and whether it was read in nanoseconds.
std::pair<long long, bool> CpuNsBetween(const ProcessUse& before, const ProcessUse& after)
{
    if (before.clockNs >= 0 && after.clockNs >= 0)
        return {after.clockNs - before.clockNs, true};
    return {after.ticksNs - before.ticksNs, false};
}

ProcessUse UseOf(qint64 pid)
{
    ProcessUse use;
    clockid_t cpuClock;
    timespec cpu{};
    if (clock_getcpuclockid(pid_t(pid), &cpuClock) == 0 && clock_gettime(cpuClock, &cpu) == 0)
        use.clockNs = (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec;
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
        use.ticksNs = (utime + stime) * (1000000000LL / sysconf(_SC_CLK_TCK));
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
        MapWatch maps;
        ASSERT_TRUE(maps.IsOpen()) << "cannot open the X display " << Env("DISPLAY").toStdString();
        started_.start();
        game_.start(program, {});
        ASSERT_TRUE(game_.waitForStarted());
        firstWindowMs_ = maps.FirstMapMs(started_, 5000);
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
    double firstWindowMs_ = -1; // from just before the start to the first window mapped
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
    EXPECT_TRUE(SaveScreenshot(shot));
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
    QElapsedTimer played;
    played.start();
    const ProcessUse gameBefore = UseOf(game_.processId());
    const ProcessUse serverBefore = server ? UseOf(server) : ProcessUse{};
    QThread::sleep(20);
    const ProcessUse gameAfter = UseOf(game_.processId());
    const ProcessUse serverAfter = server ? UseOf(server) : ProcessUse{};
    const double playedNs = double(played.nsecsElapsed());
    const auto [gameNs, gameExact] = CpuNsBetween(gameBefore, gameAfter);
    const auto [serverNs, serverExact] = CpuNsBetween(serverBefore, serverAfter);
    const double gameCpu = 100.0 * double(gameNs) / playedNs;
    const double serverCpu = 100.0 * double(serverNs) / playedNs;
    const bool exact = gameExact && (serverExact || !server);
    const QString firstWindow = firstWindowMs_ >= 0
        ? QStringLiteral("first window after %1 ms").arg(firstWindowMs_, 0, 'f', 1)
        : QStringLiteral("first window not seen within 5000 ms");
    const QString report = QStringLiteral(
                               "%1\nprogram cpu %2 % of one core\nX server cpu %3 %\n"
                               "together %4 %\nprogram peak memory %5 MB\ncpu time read %6\n")
                               .arg(firstWindow)
                               .arg(gameCpu, 0, 'f', 3)
                               .arg(serverCpu, 0, 'f', 3)
                               .arg(gameCpu + serverCpu, 0, 'f', 3)
                               .arg(double(gameAfter.peakKb) / 1024.0, 0, 'f', 1)
                               .arg(exact ? QStringLiteral("in ns from the process CPU-time clocks")
                                          : QStringLiteral("in clock ticks from /proc/PID/stat"));
    std::printf("%s", report.toLocal8Bit().constData());
    QFile out(OutputDir() + QStringLiteral("/x11game-measure.txt"));
    if (out.open(QIODevice::WriteOnly))
        out.write(report.toUtf8());
    EXPECT_EQ(game_.state(), QProcess::Running);
}
