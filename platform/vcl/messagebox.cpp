#include "platform/vcl/application.h"

#include <QApplication>
#include <QMessageBox>

namespace vcl {

namespace {

int openBoxes = 0;

MessageBoxHook& BoxHook()
{
    static MessageBoxHook hook;
    return hook;
}

// While a box is open the frame timer gives no ticks; the hook stands for an open box too.
class OpenBoxCount {
public:
    OpenBoxCount() { ++openBoxes; }
    ~OpenBoxCount() { --openBoxes; }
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
    return ShowBox(request);
}

int Application::OpenMessageBoxes()
{
    return openBoxes;
}

} // namespace vcl
