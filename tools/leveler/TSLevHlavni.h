#pragma once
// The level editor's window: opens any file as lines, shows each line XORed with the value of
// the spin edit, and saves the edited text XORed again, optionally joined into one line.
#include <QMainWindow>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {
class TButton;
class TCheckBox;
class TLabel;
class TMemo;
class TOpenDialog;
class TSaveDialog;
class TSpinEdit;
} // namespace vcl

namespace TSLevHlavni {

class TForm1 : public QMainWindow {
public:
    TForm1();
    ~TForm1() override;

    vcl::TMemo* Memo1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TSpinEdit* SpinEdit1 = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button2 = nullptr;
    vcl::TCheckBox* CheckBox1 = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;

    // Event handlers; every one is entered through vcl::Dispatch.
    void FormCreate();
    void Button1Click();
    void SpinEdit1KeyDown(uint16_t& Key);
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    // The lowest eight bits of the spin edit's value, read anew at each use.
    uint8_t XorValue() const;

    QWidget* client_ = nullptr;
};

extern TForm1* Form1;

// The scrambled lines as last read from a file or written to one, without their line ends.
extern std::vector<std::string> StoredLines;

// Replaces the memo's text by the entries of StoredLines, each XORed with the byte.
void DecodeToMemo(uint8_t key);

// The caption of the window and the title of the application.
extern const char* const Title;

} // namespace TSLevHlavni

// Start-up of the program: the application, its title, the window, the message loop.
int TSLevProgramMain(int argc, char** argv);
