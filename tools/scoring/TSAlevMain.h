#pragma once
// The scoring editor's window: the thirteen values of a level set's scoring file in thirteen
// spin edits, opened from a file and saved to one.
#include <QMainWindow>

#include "shared/levelscoring.h"

namespace vcl {
class TButton;
class TLabel;
class TOpenDialog;
class TSaveDialog;
class TSpinEdit;
} // namespace vcl

namespace TSAlevMain {

class TForm1 : public QMainWindow {
public:
    TForm1();
    ~TForm1() override;

    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TLabel* Label4 = nullptr;
    vcl::TLabel* Label5 = nullptr;
    vcl::TLabel* Label6 = nullptr;
    vcl::TLabel* Label7 = nullptr;
    vcl::TLabel* Label8 = nullptr;
    vcl::TLabel* Label9 = nullptr;
    vcl::TLabel* Label11 = nullptr;
    vcl::TLabel* Label12 = nullptr;
    vcl::TLabel* Label13 = nullptr;
    vcl::TLabel* Label14 = nullptr;
    vcl::TSpinEdit* SpinEdit1 = nullptr;
    vcl::TSpinEdit* SpinEdit2 = nullptr;
    vcl::TSpinEdit* SpinEdit3 = nullptr;
    vcl::TSpinEdit* SpinEdit4 = nullptr;
    vcl::TSpinEdit* SpinEdit5 = nullptr;
    vcl::TSpinEdit* SpinEdit6 = nullptr;
    vcl::TSpinEdit* SpinEdit7 = nullptr;
    vcl::TSpinEdit* SpinEdit8 = nullptr;
    vcl::TSpinEdit* SpinEdit9 = nullptr;
    vcl::TSpinEdit* SpinEdit11 = nullptr;
    vcl::TSpinEdit* SpinEdit12 = nullptr;
    vcl::TSpinEdit* SpinEdit13 = nullptr;
    vcl::TSpinEdit* SpinEdit14 = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button2 = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;

    // Event handlers; every one is entered through vcl::Dispatch.
    void Button1Click();
    void Button2Click();

private:
    void CreateComponents();
    vcl::TSpinEdit* AddRow(vcl::TLabel*& label, const QString& caption, int minValue, int maxValue,
                           int left, int top);
};

extern TForm1* Form1;

// The record being edited: all zero at start, the padding byte at offset 11 included.
extern TLevelScoring Scoring;

// The fields of Scoring into the spin edits, and the spin edits' values into the fields
// (the lowest 8 or 16 bits of each; the padding byte is left alone).
void RecordToForm();
void FormToRecord();

extern const char* const Title;

} // namespace TSAlevMain

// Start-up of the program: the application, its title, the window, the message loop.
int TSAlevProgramMain(int argc, char** argv);
