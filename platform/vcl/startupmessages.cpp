/*
 * Holds Qt's messages in memory between the two calls, then replays each one through the handler
 * that was installed before. HoldStartupMessages must run first, because it records the previous
 * handler that PassStartupMessages puts back. Any fatal message in between prints one line naming
 * the program and the display state, and exits with status 1.
 */
#include "platform/vcl/startupmessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vcl {

namespace {

// The context's strings are copied into std::string, so a held message owns its text after the
// handler returns.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler previous = nullptr;
std::string programName;

std::string NoDisplayLine()
{
    const QByteArray display = qgetenv("DISPLAY");
    const std::string why = display.isEmpty() ? std::string("DISPLAY is not set")
                                              : "no X server answers at DISPLAY \"" + display.toStdString() + "\"";
    return programName + ": no display to show the windows on (" + why + ")\n";
}

std::string Std(const char* text) { return text ? std::string(text) : std::string(); }

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(NoDisplayLine().c_str(), stderr);
        // std::_Exit runs no atexit handlers or static destructors, so nothing more is printed
        // after the line.
        std::_Exit(1);
    }
    held.push_back({type, Std(context.file), Std(context.function), Std(context.category), context.line, text});
}

} // namespace

void HoldStartupMessages(const char* program)
{
    const std::string path = Std(program);
    const auto slash = path.find_last_of('/');
    // Keeps only what follows the last '/': for example, "/usr/bin/game" gives "game".
    programName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (programName.empty())
        programName = "program";
    previous = qInstallMessageHandler(Hold);
}

void PassStartupMessages()
{
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : held) {
        // Std turned absent strings into empty ones, so empty strings go back out as null
        // pointers, as they came in.
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    held.clear();
}

} // namespace vcl
