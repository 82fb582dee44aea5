#include "tools/leveler/TSLevHlavni.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/filedialog.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/spinedit.h"
#include "platform/vcl/versioninfo.h"
#include "platform/vcl/virtualkey.h"
#include "shared/scrambledtext.h"

#include <QEvent>
#include <algorithm>

namespace TSLevHlavni {

TForm1* Form1 = nullptr;
std::vector<std::string> StoredLines;
const char* const Title = "Talvo's Sypano Leveler";

namespace {

// The memo follows the window's size, keeping its distance to the right and bottom edges;
// the bottom row keeps its place.
constexpr int ClientWidth = 688;
constexpr int ClientHeight = 453;
constexpr int MemoWidth = 688;
constexpr int MemoHeight = 417;

} // namespace

void DecodeToMemo(uint8_t key)
{
    // 1. Clear the memo.
    // 2. Each entry of StoredLines, first to last, XORed with the byte, as a new last line.
    std::vector<std::string> decoded;
    decoded.reserve(StoredLines.size());
    for (const std::string& entry : StoredLines)
        decoded.push_back(XorText(entry, key));
    Form1->Memo1->SetLines(decoded);
}

TForm1::TForm1()
{
    Form1 = this;
    setWindowTitle(QString::fromUtf8(Title));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    CreateComponents();
    vcl::Dispatch([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
    delete OpenDialog1;
    delete SaveDialog1;
}

// The outer size of 696 x 480 of a window with a 4-pixel sizing border and a 19-pixel caption
// is a client area of 688 x 453; the window manager draws its own frame around that.
void TForm1::CreateComponents()
{
    client_ = new QWidget(this);
    setCentralWidget(client_);
    resize(ClientWidth, ClientHeight);
    move(190, 162);

    Memo1 = new vcl::TMemo(client_);
    Memo1->setGeometry(0, 0, MemoWidth, MemoHeight);

    Label1 = new vcl::TLabel(QStringLiteral("hodnota XOR:"), client_, 96, 424);

    SpinEdit1 = new vcl::TSpinEdit(client_);
    SpinEdit1->setGeometry(168, 424, 49, 22);
    SpinEdit1->SetMinValue(0);
    SpinEdit1->SetMaxValue(255);
    SpinEdit1->SetValue(0);
    SpinEdit1->OnKeyDown = [this](uint16_t& Key) { SpinEdit1KeyDown(Key); };

    Button1 = new vcl::TButton(QStringLiteral("Otevřít..."), client_);
    Button1->setGeometry(232, 424, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };

    Button2 = new vcl::TButton(QStringLiteral("Uložit..."), client_);
    Button2->setGeometry(312, 424, 75, 25);
    Button2->OnClick = [this] { Button2Click(); };

    CheckBox1 = new vcl::TCheckBox(QStringLiteral("Slepit řádky"), client_);
    CheckBox1->setGeometry(400, 424, 97, 17);

    OpenDialog1 = new vcl::TOpenDialog;
    SaveDialog1 = new vcl::TSaveDialog;

    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox1);
    setTabOrder(CheckBox1, SpinEdit1);
    Memo1->setFocus();

    client_->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        Memo1->resize(std::max(0, client_->width() - (ClientWidth - MemoWidth)),
                      std::max(0, client_->height() - (ClientHeight - MemoHeight)));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormCreate()
{
    StoredLines.clear();
}

uint8_t TForm1::XorValue() const
{
    return static_cast<uint8_t>(SpinEdit1->Value());
}

// Open.
void TForm1::Button1Click()
{
    // 1. Ask for a file; cancel changes nothing.
    if (!OpenDialog1->Execute())
        return;
    // 2. Empty StoredLines.
    StoredLines.clear();
    // 3. The whole file, read for reading only with writers shut out, split as the scrambled
    //    text form is split, without any XOR. This editor's message names only the file.
    const std::string path = OpenDialog1->FilePath();
    std::string bytes;
    try {
        bytes = rtl::LoadFileBytesShared(path);
    } catch (const rtl::EFOpenError&) {
        throw rtl::EFOpenError("Cannot open file " + path);
    }
    StoredLines = UnscrambleText(bytes, 0);
    // 4. Show it decoded.
    DecodeToMemo(XorValue());
}

// Enter re-shows StoredLines; edits since the last open, Enter or save are dropped.
void TForm1::SpinEdit1KeyDown(uint16_t& Key)
{
    if (Key == vcl::VK_RETURN)
        DecodeToMemo(XorValue());
}

// Save.
void TForm1::Button2Click()
{
    // 1. Ask for a file name; cancel changes nothing.
    if (!SaveDialog1->Execute())
        return;
    // 2. Empty StoredLines.
    StoredLines.clear();
    // 3. Join: two or more lines become one, run together, when "Slepit řádky" is ticked.
    std::vector<std::string> lines = Memo1->Lines();
    if (CheckBox1->Checked() && lines.size() >= 2) {
        std::string joined;
        for (const std::string& line : lines)
            joined += line;
        lines = {joined};
        Memo1->SetLines(lines);
    }
    // 4. Scramble every memo line into StoredLines.
    const uint8_t key = XorValue();
    for (const std::string& line : lines)
        StoredLines.push_back(XorText(line, key));
    // 5. The file created or replaced whole: every entry followed by CR LF (the entries are
    //    scrambled already; key 0 only adds the line ends).
    rtl::SaveFileBytes(SaveDialog1->FilePath(), ScrambleText(StoredLines, 0));
}

} // namespace TSLevHlavni

int TSLevProgramMain(int argc, char** argv)
{
    // 1. The application object.
    vcl::Application::Initialize(argc, argv);
    vcl::SetVersionInfo({QStringLiteral("TSLev"), QStringLiteral("Editor úrovní hry Talvo's Sypano"),
                         QStringLiteral("1.0.0.1"), QStringLiteral("1.0.0.0")});
    // 2. The title.
    vcl::Application::SetTitle(QString::fromUtf8(TSLevHlavni::Title));
    // 3. The window; its FormCreate empties StoredLines.
    auto* form = new TSLevHlavni::TForm1;
    form->show();
    // 4. The message loop, until the window is closed.
    const int result = vcl::Application::Run();
    delete form;
    return result;
}
