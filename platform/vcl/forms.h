#pragma once
// A form of the programs: a window with a client size, a border style, centred on the desktop,
// shown modally with its own nested loop. Closing passes OnCloseQuery; keys reach OnKeyDown.
#include <QDialog>
#include <functional>

namespace vcl {

// The border of a dialog (bsDialog): a title bar with the system menu and the close button, no
// minimise or maximise button.
void SetDialogBorder(QWidget& window);

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    void SetClientSize(int width, int height);
    void SetBorderless(bool none);            // bsNone: no border, no title bar drawn
    void SetDialogBorder();                   // bsDialog
    void SetBlackBackground();
    void CenterOnDesktop();

    // Shows the form modally and returns when it has closed. A visible form raises
    // rtl::Exception "Cannot make a visible window modal".
    int ShowModal();
    // Asks the form to close; OnCloseQuery may refuse.
    void Close();

    std::function<void(bool& CanClose)> OnCloseQuery;
    std::function<void(int key)> OnKeyDown;     // Windows virtual-key code
    std::function<void()> OnShow;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;                   // Esc goes to OnKeyDown, never closes by itself
    void done(int result) override;           // accept()/done() pass OnCloseQuery too

private:
    bool QueryClose();
    void MoveToDesktopCentre();

    bool centred_ = false;
};

} // namespace vcl
