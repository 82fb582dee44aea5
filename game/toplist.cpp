#include "game/toplist.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/mainformcalls.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/dx/picturelist.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/qcp1250.h"
#include "platform/rtl/recordfile.h"
#include "platform/rtl/wholefile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/image.h"
#include "platform/vcl/virtualkey.h"
#include "platform/vr/hotimage.h"

TfrmTopList* frmTopList = nullptr;

namespace toplist {

TTopListEntry TopListTable[Rows] = {};

namespace {

constexpr char DefaultName[] = "anonym";
constexpr int BackgroundItem = 1;
constexpr int NameX = 31;
constexpr int ScoreX = 155;
constexpr int NameRight = ScoreX - 5;   // the last column a name is drawn in
constexpr int RowHeight = 15;           // the smallest step between two rows
constexpr int RowY[Rows] = {112, 128, 144, 159, 175, 191, 207, 222, 238, 254};
constexpr int BoldRows = 3;

// Whether the table holds the file's rows: those read at start-up (all of them, or the start of
// a short file), or the defaults of a missing file. A file that could not be opened or read
// leaves the table as the program started with it, and such rows are never written over the
// file: the close takes the file's rows first.
bool TableHoldsTheFile = true;
// The entries made while the table did not hold the file's rows, in the order they were made.
std::vector<TTopListEntry> EntriesToTake;

TTopListEntry& Row(int n) { return TopListTable[n - 1]; }

// The smallest row number whose score is strictly lower, or 0 when none is.
int RankOf(int32_t score)
{
    int position = 0;
    for (int n = Rows; n >= 1; --n) {
        if (score > Row(n).Score)
            position = n;
    }
    return position;
}

// Rows position..9 move down one place, all 28 bytes each; the old row 10 is lost.
void MakeRoomAt(int position)
{
    for (int k = Rows - 1; k >= position; --k)
        Row(k + 1) = Row(k);
}

void StoreName(TTopListEntry& row, const std::string& bytes)
{
    const std::size_t length = std::min<std::size_t>(bytes.size(), MaxNameLength);
    std::memcpy(row.Name, bytes.data(), length);
    row.NameLength = static_cast<uint8_t>(length);
}

// "anonym" with 0 in every row, all other bytes zero.
void FillDefaults(TTopListEntry (&rows)[Rows])
{
    std::memset(rows, 0, sizeof(rows));
    for (TTopListEntry& row : rows)
        StoreName(row, DefaultName);
}

std::string AskName()
{
    const QString answer = vcl::Application::InputBox(
        QStringLiteral("Zápis do TopListu"), QStringLiteral("Zadejte své jméno:"),
        QString::fromLatin1(DefaultName));
    return rtl::FromQString(answer);
}

// The window may already stand open from the menu while the game ran on: then it shows the
// new entry at once instead of being shown a second time.
void ShowTable()
{
    if (frmTopList->isVisible())
        frmTopList->DrawTable();
    else
        frmTopList->ShowModal();
}

// The file error, with what was being done to which file.
rtl::EInOutError NamingTheFile(const char* doing, const rtl::EInOutError& e, const std::string& path)
{
    return rtl::EInOutError(e.ErrorCode, std::string(doing) + " \"" + path + "\". " + e.what());
}

// The file's rows as reading them at start-up would give them (a short file's bytes, zero
// behind them), or the defaults when the file is gone. Raises EInOutError when it cannot be
// opened or read.
void ReadFileRows(const std::string& path, TTopListEntry (&rows)[Rows])
{
    if (!rtl::FileExists(path)) {
        FillDefaults(rows);
        return;
    }
    std::memset(rows, 0, sizeof(rows));
    rtl::RecordFile file(path, sizeof(rows));
    file.Reset(rtl::FileMode::ReadOnly);
    try {
        file.Read(rows);
    } catch (const rtl::EInOutError& e) {
        if (e.ErrorCode != rtl::ioerror::ReadBeyondEnd)
            throw;
    }
    file.Close();
}

// A table that did not hold the file's rows takes them now, and this run's entries are entered
// into them by the same rule as at the end of a game. Nothing changes when the file still cannot
// be read.
void TakeTheFileRows()
{
    if (TableHoldsTheFile)
        return;
    TTopListEntry rows[Rows];
    ReadFileRows(TopListPath(), rows);
    std::memcpy(TopListTable, rows, sizeof(rows));
    for (const TTopListEntry& entry : EntriesToTake) {
        const int position = RankOf(entry.Score);
        if (position == 0)
            continue;
        MakeRoomAt(position);
        Row(position) = entry;
    }
    EntriesToTake.clear();
    TableHoldsTheFile = true;
}

bool QuitWithoutTheNewEntries()
{
    const int answer = vcl::Application::MessageBox(
        QStringLiteral("TOP-List se nepodařilo uložit.\rUkončit hru i tak, bez nových zápisů?"),
        QStringLiteral("Konec?"), vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    return answer == vcl::IDYES;
}

} // namespace

std::string TopListPath() { return misc::ProgramDir + "toplist.dat"; }

std::string NameOf(const TTopListEntry& row)
{
    return std::string(row.Name, std::min<std::size_t>(row.NameLength, MaxNameLength));
}

void SetDefaultRows()
{
    FillDefaults(TopListTable);
    TableHoldsTheFile = true;
    EntriesToTake.clear();
}

// Read for reading alone: a read-only install or a file of another user still shows its rows.
void ReadTopList()
{
    // 1. The path.
    const std::string path = TopListPath();
    // 2.-3. No file of that name: the defaults.
    if (!rtl::FileExists(path)) {
        SetDefaultRows();
        return;
    }
    // 2. The file's one record, opened, read and closed. Until it is read, the table is not
    //    the file's.
    TableHoldsTheFile = false;
    EntriesToTake.clear();
    rtl::RecordFile file(path, sizeof(TopListTable));
    file.Reset(rtl::FileMode::ReadOnly);
    try {
        file.Read(TopListTable);
    } catch (const rtl::EInOutError& e) {
        // A short file's bytes are its rows, and they are what the close writes.
        TableHoldsTheFile = e.ErrorCode == rtl::ioerror::ReadBeyondEnd;
        throw;
    }
    TableHoldsTheFile = true;
    file.Close();
}

// A failed write or a kill at any moment never leaves a damaged top list behind.
void SaveTopList()
{
    // 1. The path.
    const std::string path = TopListPath();
    // Rows that were never read from the file do not replace it.
    TakeTheFileRows();
    // 2.-4. The table written as the file's one record.
    rtl::SaveWholeFile(path, TopListTable, sizeof(TopListTable));
}

bool SaveTopListAtClose()
{
    try {
        TakeTheFileRows();
    } catch (const rtl::EInOutError& e) {
        vcl::Application::ShowException(NamingTheFile("Cannot read file", e, TopListPath()));
        return QuitWithoutTheNewEntries();
    }
    try {
        SaveTopList();
        return true;
    } catch (const rtl::EInOutError& e) {
        vcl::Application::ShowException(NamingTheFile("Cannot write file", e, TopListPath()));
    }
    return QuitWithoutTheNewEntries();
}

void EnterTopList()
{
    if (spravalevelu::LevelSetName != "new")
        return;
    const int position = RankOf(misc::Score);
    if (position == 0)
        return;
    MakeRoomAt(position);
    Row(position).Score = misc::Score;
    StoreName(Row(position), AskName());
    if (!TableHoldsTheFile)
        EntriesToTake.push_back(Row(position));
    ShowTable();
}

int32_t TopScore() { return Row(1).Score; }

} // namespace toplist

TfrmTopList::TfrmTopList()
{
    setWindowTitle(QStringLiteral("TopList"));
    SetBorderless(true);
    SetClientSize(250, 300);

    image = new vcl::TImage(this);
    image->setGeometry(0, 0, 250, 300);

    VrHotImage1 = new vr::TVrHotImage(this);
    VrHotImage1->setGeometry(224, 0, 21, 21);
    VrHotImage1->SetTransparent(true);
    VrHotImage1->SetCaption(QStringLiteral("X"));
    VrHotImage1->SetFont(vcl::ArialPixels(11, true));
    VrHotImage1->SetFontColor(Qt::white);
    VrHotImage1->SetHotRect(Qt::white, 2);
    VrHotImage1->OnClick = [this] { VrHotImage1Click(); };

    OnKeyDown = [this](int key) { vcl::Dispatch([this, key] { FormKeyDown(key); }); };
    OnShow = [this] { vcl::Dispatch([this] { FormShow(); }); };
    CenterOnDesktop();

    vcl::Dispatch([this] { FormCreate(); });
}

void TfrmTopList::FormCreate() { toplist::ReadTopList(); }

void TfrmTopList::FormShow() { DrawTable(); }

void TfrmTopList::FormKeyDown(int Key)
{
    if (Key == vcl::VK_ESCAPE || Key == vcl::VK_RETURN)
        Close();
}

void TfrmTopList::VrHotImage1Click() { Close(); }

void TfrmTopList::DrawTable()
{
    image->SetPicture(QImage());
    const dx::PictureItem& background = mainform::BasePicture(toplist::BackgroundItem);
    image->SetPicture(background.Picture);
    image->SetIsBitmap(background.IsBitmap());

    // "Arial" of 8 points, as a 96 dpi screen sets it: 11 pixels.
    QFont font = vcl::ArialPixels(11);
    for (int n = 1; n <= toplist::Rows; ++n) {
        font.setBold(n <= toplist::BoldRows);
        const TTopListEntry& row = toplist::TopListTable[n - 1];
        const int y = toplist::RowY[n - 1];
        // A wide name is cut short of the score column; the name itself stays whole.
        const QRect nameBox(QPoint(toplist::NameX, y), QPoint(toplist::NameRight, y + toplist::RowHeight - 1));
        image->TextRect(nameBox, toplist::NameX, y, rtl::ToQString(toplist::NameOf(row)), font, vcl::clNavy);
        image->TextOut(toplist::ScoreX, y, QString::number(row.Score), font, vcl::clNavy);
    }
}
