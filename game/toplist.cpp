#include "game/toplist.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QColor>
#include <QFont>

#include "game/main.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/qcp1250.h"
#include "platform/rtl/recordfile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/image.h"
#include "platform/vr/hotimage.h"

TfrmTopList* frmTopList = nullptr;

namespace toplist {

TTopListEntry TopListTable[Rows] = {};

namespace {

constexpr char DefaultName[] = "anonym";
constexpr int BackgroundItem = 1;
constexpr int NameX = 31;
constexpr int ScoreX = 155;
constexpr int RowY[Rows] = {112, 128, 144, 159, 175, 191, 207, 222, 238, 254};
constexpr int BoldRows = 3;
constexpr int AccessDenied = 5;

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

[[noreturn]] void RaiseFromErrno(const std::string& path)
{
    rtl::RaiseInOutError(rtl::IOErrorCodeFromErrno(errno, path));
}

// The existing file must be writable now, so that a read-only or locked top list fails as
// it always has and is left untouched.
void CheckWritable(const std::string& path)
{
    rtl::RecordFile file(path, sizeof(TopListTable));
    file.Reset();
    file.Close();
}

void SyncToDisk(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseFromErrno(path);
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced) {
        errno = err;
        RaiseFromErrno(path);
    }
}

void WriteTable(const std::string& path)
{
    rtl::RecordFile file(path, sizeof(TopListTable));
    file.Rewrite();
    file.Write(TopListTable);
    file.Close();
    SyncToDisk(path);
}

void ReplaceFile(const std::string& fresh, const std::string& path)
{
    if (std::rename(fresh.c_str(), path.c_str()) != 0)
        RaiseFromErrno(path);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The new name must outlive a power cut too; a folder that cannot be synced costs nothing.
void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string TopListPath() { return misc::ProgramDir + "toplist.dat"; }

std::string NameOf(const TTopListEntry& row)
{
    return std::string(row.Name, std::min<std::size_t>(row.NameLength, MaxNameLength));
}

void SetDefaultRows()
{
    std::memset(TopListTable, 0, sizeof(TopListTable));
    for (TTopListEntry& row : TopListTable)
        StoreName(row, DefaultName);
}

void ReadTopList()
{
    const std::string path = TopListPath();
    if (!rtl::FileExists(path)) {
        SetDefaultRows();
        return;
    }
    rtl::RecordFile file(path, sizeof(TopListTable));
    file.Reset();
    file.Read(TopListTable);
    file.Close();
}

// Written beside the old file and renamed over it only when complete, so a failed write
// never leaves a damaged top list behind. A folder that takes no new file while the old file
// is writable gets the old file written in place, as it always was.
void SaveTopList()
{
    const std::string path = TopListPath();
    const bool exists = rtl::FileExists(path);
    if (exists)
        CheckWritable(path);
    const std::string fresh = path + ".new";
    try {
        WriteTable(fresh);
    } catch (const rtl::EInOutError& e) {
        std::remove(fresh.c_str());
        if (!exists || e.ErrorCode != AccessDenied)
            throw;
        WriteTable(path);
        return;
    }
    try {
        ReplaceFile(fresh, path);
    } catch (...) {
        std::remove(fresh.c_str());
        throw;
    }
    SyncFolder(path);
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
    QFont closeFont(QStringLiteral("Arial"));
    closeFont.setPixelSize(11);
    closeFont.setBold(true);
    VrHotImage1->SetFont(closeFont);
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
    if (Key == 27 || Key == 13)
        Close();
}

void TfrmTopList::VrHotImage1Click() { Close(); }

void TfrmTopList::DrawTable()
{
    image->SetPicture(QImage());
    const dx::PictureItem& background = frmMain->DXImageListMisc.Items(toplist::BackgroundItem);
    image->SetPicture(background.Picture);
    image->SetIsBitmap(background.IsBitmap());

    // "Arial" of 8 points, as a 96 dpi screen sets it: 11 pixels.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    const QColor navy(0, 0, 128);
    for (int n = 1; n <= toplist::Rows; ++n) {
        font.setBold(n <= toplist::BoldRows);
        const TTopListEntry& row = toplist::TopListTable[n - 1];
        const int y = toplist::RowY[n - 1];
        image->TextOut(toplist::NameX, y, rtl::ToQString(toplist::NameOf(row)), font, navy);
        image->TextOut(toplist::ScoreX, y, QString::number(row.Score), font, navy);
    }
}
