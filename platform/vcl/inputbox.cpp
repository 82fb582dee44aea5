#include "platform/vcl/application.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vcl {

namespace {

constexpr int kMaxInputLength = 255;

InputBoxHook& TextHook()
{
    static InputBoxHook hook;
    return hook;
}

InputBoxAnswer ShowInputBox(const InputBoxRequest& request)
{
    QDialog dialog(QApplication::activeWindow());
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
