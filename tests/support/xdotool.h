#pragma once
// The tests that drive the game in a real X window: finding its windows by title and typing
// into them, through xdotool.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>

namespace xtest {

inline QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

inline QString Xdotool(const QStringList& args) { return Run(QStringLiteral("xdotool"), args); }

inline QString VisibleWindow(const QString& title)
{
    const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^%1$").arg(title)});
    return ids.isEmpty() ? QString() : ids.split(QLatin1Char('\n')).first();
}

// The first visible window with exactly this title (no regular-expression characters in it),
// waited for up to `ms`.
inline std::optional<QString> WaitForWindow(const QString& title, int ms = 10000)
{
    for (int waited = 0; waited < ms; waited += 100) {
        const QString id = VisibleWindow(title);
        if (!id.isEmpty())
            return id;
        QThread::msleep(100);
    }
    return std::nullopt;
}

inline bool WaitUntilGone(const QString& title, int ms)
{
    for (int waited = 0; waited < ms; waited += 100) {
        if (VisibleWindow(title).isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Focuses the window, then types the keys (xdotool's names, "ctrl+alt+l").
inline void Keys(const QString& window, const QString& keys)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    QThread::msleep(200);
    Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

// Starts the game of this build on the X display, with sound going nowhere and `runtimeDir` as
// its private runtime folder.
inline bool StartGame(QProcess& game, const QString& runtimeDir)
{
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    game.setProcessEnvironment(env);
    game.start(QString::fromLocal8Bit(qgetenv("SYPANO_BIN_DIR")) + QStringLiteral("/sypano"), {});
    return game.waitForStarted(5000);
}

} // namespace xtest
