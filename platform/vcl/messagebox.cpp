#include "platform/vcl/application.h"
#include "platform/vcl/systemloop.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace vcl {

namespace {

MessageBoxHook& BoxHook()
{
    static MessageBoxHook hook;
    return hook;
}

// While a box is open the frame timer gives no ticks; the hook stands for an open box too.
class OpenBoxCount {
public:
    OpenBoxCount() { SystemLoops::Instance().BoxOpened(); }
    ~OpenBoxCount() { SystemLoops::Instance().BoxClosed(); }
    OpenBoxCount(const OpenBoxCount&) = delete;
    OpenBoxCount& operator=(const OpenBoxCount&) = delete;
};

QString WithLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

bool IsYesNo(int flags)
{
    return (flags & 0x0F) == MB_YESNO;
}

int ShowBox(const MessageBoxRequest& request)
{
    QMessageBox box(IconOf(request.flags), request.caption, WithLineBreaks(request.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (!IsYesNo(request.flags)) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return IDOK;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // The close button and Esc answer No, the safe answer of both questions.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
}

// Before the application exists (or after it is gone) there is nothing to show a box on; the
// text goes to the error stream and the box gets its safe answer.
int ReportWithoutWindows(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption),
                 qUtf8Printable(WithLineBreaks(request.text)));
    return IsYesNo(request.flags) ? IDNO : IDOK;
}

} // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    BoxHook() = std::move(hook);
}

int Application::MessageBox(const QString& text, const QString& caption, int flags)
{
    const MessageBoxRequest request{text, caption, flags};
    OpenBoxCount open;
    if (BoxHook())
        return BoxHook()(request);
    if (!QApplication::instance())
        return ReportWithoutWindows(request);
    return ShowBox(request);
}

int Application::OpenMessageBoxes()
{
    return SystemLoops::Instance().OpenBoxes();
}

} // namespace vcl
