#pragma once
// The application object: title, message boxes, the text-input box, the default error box, and
// the dispatcher through which every event handler is entered.
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace vcl {

// Message box flags, as the programs pass them: buttons | icon.
enum : int {
    MB_OK = 0x00,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QString text;       // as passed: a single CR breaks the line
    QString caption;
    int flags = 0;
};

struct InputBoxRequest {
    QString caption;
    QString prompt;
    QString initial;
};

// Tests see every box that would be shown and answer it. A hook returns the result
// (IDOK, IDYES, IDNO) for a message box; for an input box the text typed, or std::nullopt-like
// `cancelled` = true.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
struct InputBoxAnswer {
    bool cancelled = false;
    QString text;
};
using InputBoxHook = std::function<InputBoxAnswer(const InputBoxRequest&)>;

void SetMessageBoxHook(MessageBoxHook hook);   // empty: real boxes
void SetInputBoxHook(InputBoxHook hook);       // empty: real box

class Application {
public:
    // Creates the application (Qt's object with the default error box around every event),
    // loads Qt's Czech texts and takes the program's name as the first title. Call once.
    static void Initialize(int& argc, char** argv);
    // The message loop; returns when the main window has closed.
    static int Run();
    // Destroys the application that Initialize created; call once the windows are gone.
    static void Finalize();

    static void SetTitle(const QString& title);
    static QString Title();

    // Modal message box; returns IDOK, IDYES or IDNO. While one is open the frame timer
    // gives no ticks (OpenMessageBoxes() > 0).
    static int MessageBox(const QString& text, const QString& caption, int flags);
    static int OpenMessageBoxes();

    // Modal text input: caption, prompt, initial text shown selected, at most 255 characters.
    // Cancel (Esc, the close button) gives the initial text.
    static QString InputBox(const QString& caption, const QString& prompt, const QString& initial);

    // The default error box: caption the title, error icon, the text with a full stop added
    // unless it ends in a character that sorts at or before '.'.
    static void ShowException(const std::exception& e);
    static QString ErrorBoxText(const QString& message);
};

// Runs an event handler; whatever it throws is shown by the default error box and the program
// goes on. Every handler of the programs is entered through this.
template <class F>
void Dispatch(F&& handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& e) {
        Application::ShowException(e);
    }
}

} // namespace vcl
