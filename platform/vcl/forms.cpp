/*
 * Gives a Qt dialog a form's behaviour: a fixed client size, border and background choices,
 * centring on the primary screen, and modal showing. Every way of closing, whether by the close
 * button or by done, first asks OnCloseQuery through QueryClose. Key presses and showing reach
 * OnKeyDown and OnShow through Dispatch, so an exception in a handler becomes an error box.
 */
#include "platform/vcl/forms.h"

#include "platform/rtl/errors.h"
#include "platform/vcl/application.h"
#include "platform/vcl/virtualkey.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace vcl {

void SetDialogBorder(QWidget& window)
{
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

TForm::TForm(QWidget* parent) : QDialog(parent) {}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::SetBorderless(bool none)
{
    setWindowFlag(Qt::FramelessWindowHint, none);
}

void TForm::SetDialogBorder()
{
    vcl::SetDialogBorder(*this);
}

void TForm::SetBlackBackground()
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

void TForm::CenterOnDesktop()
{
    // Remembered so that each showing centres the form again.
    centred_ = true;
    MoveToDesktopCentre();
}

void TForm::MoveToDesktopCentre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

int TForm::ShowModal()
{
    if (isVisible())
        throw rtl::Exception("Cannot make a visible window modal");
    return exec();
}

void TForm::Close()
{
    close();
}

// A handler that fails leaves the form open, as a refusal does.
bool TForm::QueryClose()
{
    if (!OnCloseQuery)
        return true;
    bool canClose = true;
    bool answered = false;
    Dispatch([&] {
        OnCloseQuery(canClose);
        answered = true;
    });
    return answered && canClose;
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (QueryClose())
        event->accept();
    else
        event->ignore();
}

void TForm::done(int result)
{
    // Not calling QDialog::done keeps the modal exec running and the form open.
    if (QueryClose())
        QDialog::done(result);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Accepted whether or not there is a key code or a handler, so the key never goes on to the
    // parent widget; QDialog's own key handling is never called.
    event->accept();
    const int vk = VirtualKeyOf(*event);
    if (vk != 0 && OnKeyDown)
        Dispatch([&] { OnKeyDown(vk); });
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (centred_)
        MoveToDesktopCentre();
    if (OnShow)
        Dispatch([this] { OnShow(); });
}

// Left empty, so a reject request closes nothing: only Close, the close button or done end the
// form.
void TForm::reject() {}

} // namespace vcl
