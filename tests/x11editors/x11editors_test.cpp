// Each editor in a real X window: started as a user starts it, found by its title, and closed
// as a window manager closes it; it ends at once, without a question.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

// Xlib last: its macros (None, Bool, Status, True, ...) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

QString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// The first visible window of that exact name, polled until `timeoutMs`; 0 when none came.
unsigned long FindWindow(const QString& name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), u'^' + name + u'$'});
        search.waitForFinished(5000);
        const QString ids = QString::fromLocal8Bit(search.readAllStandardOutput()).trimmed();
        if (!ids.isEmpty())
            return ids.split(u'\n').first().toULong();
        QThread::msleep(20);
    }
    return 0;
}

// What a window manager sends when the user closes a window.
void SendDeleteWindow(Display* display, unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

struct Editor {
    const char* program;
    const char* title;
    int width;    // the client area, which is the whole X window without a window manager
    int height;
};

TEST(X11Editors, EachEditorOpensItsWindowAndClosesWithoutAQuestion)
{
    if (Env("DISPLAY").isEmpty())
        GTEST_SKIP() << "no X display";
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) != 0)
        GTEST_SKIP() << "xdotool is missing";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "cannot open the X display";

    const Editor editors[] = {
        {"TSLev", "Talvo's Sypano Leveler", 688, 453},
        {"TSAlev", "Talvo's Sypano Advanced Leveler", 286, 215},
    };
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.program);
        const QString program = Env("SYPANO_BIN_DIR") + u'/' + QString::fromLatin1(editor.program);
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted());

        const unsigned long window = FindWindow(QString::fromUtf8(editor.title), 10000);
        EXPECT_NE(window, 0u) << "the window did not come up";
        if (window != 0) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display, window, &attributes);
            EXPECT_EQ(attributes.width, editor.width);
            EXPECT_EQ(attributes.height, editor.height);
            SendDeleteWindow(display, window);
        }
        EXPECT_TRUE(process.waitForFinished(5000)) << "still running after the close";
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    XCloseDisplay(display);
}

} // namespace
