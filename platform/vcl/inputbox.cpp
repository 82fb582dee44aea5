#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace vcl {

namespace {

constexpr int kMaxInputLength = 255;

InputBoxHook& TextHook()
{
    static InputBoxHook hook;
    return hook;
}

// The window manager draws the caption in its own title bar, mostly in a bold face a little
// larger than the windows' own, beside the window's icon and up to three buttons: the box is
// made wide enough for all of that, so the caption shows whole.
int CaptionRoom(const QWidget& box, const QString& caption)
{
    QFont title = box.font();
    title.setBold(true);
    const int text = QFontMetrics(title).horizontalAdvance(caption);
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return text * 5 / 4 + 4 * titleBar;
}

InputBoxAnswer ShowInputBox(const InputBoxRequest& request)
{
    QDialog dialog(QApplication::activeWindow());
    SetDialogBorder(dialog);
    dialog.setWindowTitle(request.caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(request.prompt, &dialog);
    auto* edit = new QLineEdit(&dialog);
    prompt->setBuddy(edit);
    edit->setMaxLength(kMaxInputLength);
    edit->setText(request.initial);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    // A fixed box, as the message boxes and the forms are: the size its contents need, made
    // wider where the caption needs more than the prompt.
    dialog.ensurePolished();
    const QSize contents = layout->totalSizeHint();
    dialog.setFixedSize(std::max(contents.width(), CaptionRoom(dialog, request.caption)), contents.height());
    if (dialog.exec() != QDialog::Accepted)
        return {true, {}};
    return {false, edit->text()};
}

} // namespace

void SetInputBoxHook(InputBoxHook hook)
{
    TextHook() = std::move(hook);
}

QString Application::InputBox(const QString& caption, const QString& prompt, const QString& initial)
{
    const InputBoxRequest request{caption, prompt, initial};
    if (!TextHook() && !QApplication::instance())
        return initial;
    const InputBoxAnswer answer = TextHook() ? TextHook()(request) : ShowInputBox(request);
    return answer.cancelled ? initial : answer.text;
}

} // namespace vcl
