/*
 * Edits one fixed-size scoring record through thirteen spin edits. Button1Click reads the first
 * record of a chosen file into the shared Scoring, and RecordToForm copies its fields into the
 * spin edits. Button2Click copies the spin edits back with FormToRecord and writes Scoring as the
 * file's only record. Both copy functions reach the widgets through the global Form1, so the
 * window must be built before either runs. Each spin edit's range is the range of the integer type
 * its value is cast to in FormToRecord.
 */
#include "tools/scoring/TSAlevMain.h"

#include "platform/rtl/recordfile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/filedialog.h"
#include "platform/vcl/label.h"
#include "platform/vcl/spinedit.h"
#include "platform/vcl/versioninfo.h"

#include <QLayout>

#include <array>
#include <cstdint>
#include <limits>

namespace TSAlevMain {

TForm1* Form1 = nullptr;
// Starts as the decode of a value-initialized byte array; each open replaces it and each save
// rewrites its fields.
TLevelScoring Scoring = DecodeLevelScoring({});
const char* const Title = "Talvo's Sypano Advanced Leveler";

namespace {

// X positions of the labels in the two columns; AddRow uses FirstColumnLabel only when the edit's
// left edge equals FirstColumnEdit.
constexpr int FirstColumnLabel = 8;
constexpr int SecondColumnLabel = 152;
constexpr int FirstColumnEdit = 88;

// Description and pattern separated by a bar, shared by the open and save dialogs.
const QString Filter = QStringLiteral("Soubory s bodováním Levelů (*.qvlb)|*.qvlb");
const QString DefaultExt = QStringLiteral("qvlb");

// Bounds of T as int, used as spin edit limits; for example, Min<int8_t>() is -128 and
// Max<uint16_t>() is 65535.
template <typename T>
constexpr int Min()
{
    return std::numeric_limits<T>::min();
}

template <typename T>
constexpr int Max()
{
    return std::numeric_limits<T>::max();
}

} // namespace

// Needs Form1 set and CreateComponents run, since it dereferences Form1 and every spin edit
// without checks.
void RecordToForm()
{
    TForm1& f = *Form1;
    f.SpinEdit1->SetValue(Scoring.PointsPerBlock);
    f.SpinEdit2->SetValue(Scoring.PointsBtoB);
    f.SpinEdit3->SetValue(Scoring.PointsAtoB);
    f.SpinEdit4->SetValue(Scoring.PointsBtoA);
    f.SpinEdit5->SetValue(Scoring.PointsB1);
    f.SpinEdit6->SetValue(Scoring.PointsB2);
    f.SpinEdit7->SetValue(Scoring.PointsB3);
    f.SpinEdit8->SetValue(Scoring.PointsBA);
    f.SpinEdit9->SetValue(Scoring.PointsLevel);
    f.SpinEdit11->SetValue(Scoring.PointsRocket);
    f.SpinEdit12->SetValue(Scoring.PointsGold);
    f.SpinEdit13->SetValue(Scoring.PointsSilver);
    f.SpinEdit14->SetValue(Scoring.PointsBronze);
}

// Each cast matches the range that CreateComponents gave the spin edit, so a value inside that
// range comes through unchanged; SpinEdit9 at -300, for instance, stays -300 as int16_t.
void FormToRecord()
{
    const TForm1& f = *Form1;
    Scoring.PointsPerBlock = static_cast<int8_t>(f.SpinEdit1->Value());
    Scoring.PointsBtoB = static_cast<uint8_t>(f.SpinEdit2->Value());
    Scoring.PointsAtoB = static_cast<uint8_t>(f.SpinEdit3->Value());
    Scoring.PointsBtoA = static_cast<uint8_t>(f.SpinEdit4->Value());
    Scoring.PointsB1 = static_cast<uint8_t>(f.SpinEdit5->Value());
    Scoring.PointsB2 = static_cast<uint8_t>(f.SpinEdit6->Value());
    Scoring.PointsB3 = static_cast<uint8_t>(f.SpinEdit7->Value());
    Scoring.PointsBA = static_cast<int8_t>(f.SpinEdit8->Value());
    Scoring.PointsLevel = static_cast<int16_t>(f.SpinEdit9->Value());
    Scoring.PointsRocket = static_cast<int8_t>(f.SpinEdit11->Value());
    Scoring.PointsGold = static_cast<uint16_t>(f.SpinEdit12->Value());
    Scoring.PointsSilver = static_cast<uint16_t>(f.SpinEdit13->Value());
    Scoring.PointsBronze = static_cast<uint16_t>(f.SpinEdit14->Value());
}

// Form1 is set first because RecordToForm and FormToRecord reach the widgets only through it.
TForm1::TForm1()
{
    Form1 = this;
    setWindowTitle(QString::fromUtf8(Title));
    // A fixed single border with the system menu and the minimize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    CreateComponents();
}

// Form1 is cleared only when it still names this window; the dialogs are created without a parent,
// so they are deleted here, while the other widgets are created with the client widget as parent.
TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
    delete OpenDialog1;
    delete SaveDialog1;
}

// Adds one labelled 49 by 22 spin edit at (left, top) with the given range and value 0, and
// returns the label through the reference; centralWidget() must already be set.
vcl::TSpinEdit* TForm1::AddRow(vcl::TLabel*& label, const QString& caption, int minValue,
                               int maxValue, int left, int top)
{
    QWidget* client = centralWidget();
    // Example: left 88 puts the label at x 8, while left 232 or any other value puts it at x 152.
    label = new vcl::TLabel(caption, client, left == FirstColumnEdit ? FirstColumnLabel : SecondColumnLabel, top);
    auto* edit = new vcl::TSpinEdit(client);
    edit->setGeometry(left, top, 49, 22);
    edit->SetMinValue(minValue);
    edit->SetMaxValue(maxValue);
    edit->SetValue(0);
    return edit;
}

void TForm1::CreateComponents()
{
    auto* client = new QWidget(this);
    // Together with the fixed size constraint at the end, this pins the client area at 286 by 215.
    client->setFixedSize(286, 215);
    setCentralWidget(client);
    move(242, 134);

    // Rows lie 24 pixels apart from top 8; the left column's last row is at 152 and the right
    // column's at 128, both above the buttons at 184.
    SpinEdit1 = AddRow(Label1, QStringLiteral("Bodů za kostku:"), Min<int8_t>(), Max<int8_t>(), 88, 8);
    SpinEdit2 = AddRow(Label2, QStringLiteral("Bodů za B->B"), Min<uint8_t>(), Max<uint8_t>(), 88, 32);
    SpinEdit3 = AddRow(Label3, QStringLiteral("Bodů za A->B"), Min<uint8_t>(), Max<uint8_t>(), 88, 56);
    SpinEdit4 = AddRow(Label4, QStringLiteral("Bodů za B->A"), Min<uint8_t>(), Max<uint8_t>(), 88, 80);
    SpinEdit5 = AddRow(Label5, QStringLiteral("Bodů za B1"), Min<uint8_t>(), Max<uint8_t>(), 88, 104);
    SpinEdit6 = AddRow(Label6, QStringLiteral("Bodů za B2"), Min<uint8_t>(), Max<uint8_t>(), 88, 128);
    SpinEdit7 = AddRow(Label7, QStringLiteral("Bodů za B3"), Min<uint8_t>(), Max<uint8_t>(), 88, 152);
    SpinEdit8 = AddRow(Label8, QStringLiteral("Bodů za BA"), Min<int8_t>(), Max<int8_t>(), 232, 8);
    SpinEdit9 = AddRow(Label9, QStringLiteral("Bodů za level"), Min<int16_t>(), Max<int16_t>(), 232, 32);
    SpinEdit11 = AddRow(Label11, QStringLiteral("Bodů za raketu:"), Min<int8_t>(), Max<int8_t>(), 232, 56);
    SpinEdit12 = AddRow(Label12, QStringLiteral("Bodů za zlato:"), Min<uint16_t>(), Max<uint16_t>(), 232, 80);
    SpinEdit13 = AddRow(Label13, QStringLiteral("Bodů za stříbro:"), Min<uint16_t>(), Max<uint16_t>(), 232, 104);
    SpinEdit14 = AddRow(Label14, QStringLiteral("Bodů za bronz:"), Min<uint16_t>(), Max<uint16_t>(), 232, 128);

    Button1 = new vcl::TButton(QStringLiteral("Otevřít..."), client);
    Button1->setGeometry(64, 184, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new vcl::TButton(QStringLiteral("Uložit..."), client);
    Button2->setGeometry(144, 184, 75, 25);
    Button2->OnClick = [this] { Button2Click(); };

    OpenDialog1 = new vcl::TOpenDialog;
    OpenDialog1->Filter = Filter;
    OpenDialog1->DefaultExt = DefaultExt;
    OpenDialog1->Title = QStringLiteral("Otevřít soubor");
    SaveDialog1 = new vcl::TSaveDialog;
    SaveDialog1->Filter = Filter;
    SaveDialog1->DefaultExt = DefaultExt;
    SaveDialog1->Title = QStringLiteral("Uložit soubor");

    // Tab runs through the edits in row order, left column first, then to the two buttons; each
    // adjacent pair is linked once.
    QWidget* order[] = {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6, SpinEdit7,
                        SpinEdit8, SpinEdit9, SpinEdit11, SpinEdit12, SpinEdit13, SpinEdit14,
                        Button1, Button2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    SpinEdit1->setFocus();

    // The main window's own layout then sizes the window to the fixed central widget and keeps it
    // from being resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Open.
void TForm1::Button1Click()
{
    // 1. Ask for a file; cancel changes nothing.
    if (!OpenDialog1->Execute())
        return;
    // 2. Bind the file and open the existing file for reading and writing, records of 18
    //    bytes. The file closes on every way out of here, a failed read included.
    rtl::RecordFile ScoringFile(OpenDialog1->FilePath(), LevelScoringSize);
    ScoringFile.Reset();
    // 3. The first 18 bytes into Scoring. A short file has replaced the bytes it holds when
    //    the read fails.
    std::array<uint8_t, LevelScoringSize> bytes = EncodeLevelScoring(Scoring);
    // The buffer holds the current record first, so bytes the read does not reach keep their
    // current values.
    try {
        ScoringFile.Read(bytes.data());
    } catch (...) {
        // On a failed read Scoring still takes the bytes read and the error goes on, but
        // RecordToForm is skipped, so the spin edits can then differ from Scoring.
        Scoring = DecodeLevelScoring(bytes);
        throw;
    }
    Scoring = DecodeLevelScoring(bytes);
    // 4. Close the file.
    ScoringFile.Close();
    // 5. Show the record.
    RecordToForm();
}

// Save.
void TForm1::Button2Click()
{
    // 1. Ask for a file name; cancel changes nothing.
    if (!SaveDialog1->Execute())
        return;
    // 2. Bind the file and create it (an existing one is replaced), records of 18 bytes.
    rtl::RecordFile ScoringFile(SaveDialog1->FilePath(), LevelScoringSize);
    // Rewrite comes before FormToRecord, so a file that cannot be created leaves Scoring
    // untouched.
    ScoringFile.Rewrite();
    // 3. The spin edits into Scoring.
    FormToRecord();
    // 4. Scoring as one record: the file then holds exactly those 18 bytes.
    const std::array<uint8_t, LevelScoringSize> bytes = EncodeLevelScoring(Scoring);
    ScoringFile.Write(bytes.data());
    // 5. Close the file.
    ScoringFile.Close();
    // 6. Show what was written.
    RecordToForm();
}

} // namespace TSAlevMain

int TSAlevProgramMain(int argc, char** argv)
{
    // 1. The application object.
    vcl::Application::Initialize(argc, argv);
    // Version data and title are set before the window exists; the window then lives until Run
    // returns.
    vcl::SetVersionInfo({QStringLiteral("TSAlev"), QStringLiteral("Editor bodování levelů hry Sypano"),
                         QStringLiteral("1.0.0.6"), QStringLiteral("1.0.0.0")});
    // 2. The title.
    vcl::Application::SetTitle(QString::fromUtf8(TSAlevMain::Title));
    // 3. The window.
    auto* form = new TSAlevMain::TForm1;
    form->show();
    // 4. The message loop, until the window is closed.
    const int result = vcl::Application::Run();
    // Deleting the window after Run also clears Form1 through the destructor.
    delete form;
    return result;
}
