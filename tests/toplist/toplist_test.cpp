// The top list: its place for a final score, the name prompt, the file as it is read and
// written, and the window's drawing.
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/errors.h"
#include "platform/rtl/filesteps.h"
#include "platform/vcl/image.h"
#include "platform/vr/hotimage.h"
#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "game/toplist.h"
#include "tests/support/gamefixture.h"
#include "tests/support/otherprocess.h"

namespace {

// The game's windows, made once for every test here.
::testing::Environment* const windows = ::testing::AddGlobalTestEnvironment(new fixture::GameWindows);

using fixture::Boxes;
using fixture::Prompts;
using rtl::FileStep;

TTopListEntry& Row(int n) { return toplist::TopListTable[n - 1]; }

std::string Path() { return toplist::TopListPath(); }

void WriteFile(const QByteArray& bytes)
{
    QFile file(QString::fromStdString(Path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile()
{
    QFile file(QString::fromStdString(Path()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TableBytes()
{
    return QByteArray(reinterpret_cast<const char*>(toplist::TopListTable), sizeof toplist::TopListTable);
}

// Bytes 0..n-1 of a recognisable file image: byte i holds i + 1 modulo 256.
QByteArray Pattern(int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i + 1);
    return bytes;
}

class TopList : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::ClearBoxes();
        fixture::GiveBaseGraphics();
        QFile::remove(QString::fromStdString(Path()));
        QDir(QString::fromStdString(Path())).removeRecursively();
        toplist::SetDefaultRows();
        spravalevelu::LevelSetName = "new";
        shows = 0;
    }
    void TearDown() override { QFile::remove(QString::fromStdString(Path())); }

    static void SetScores(std::initializer_list<int32_t> scores)
    {
        int n = 1;
        for (int32_t s : scores)
            Row(n++).Score = s;
    }

    // The game's end with this final score; the window is closed once it shows.
    void Enter(int32_t score)
    {
        misc::Score = score;
        fixture::WhenShown(frmTopList, [this] {
            ++shows;
            frmTopList->Close();
        });
        toplist::EnterTopList();
        fixture::CancelPendingActions();
    }

    // A window made as start-up makes it, from the table as the program starts: all zero.
    static std::unique_ptr<TfrmTopList> CreateWindow()
    {
        std::memset(toplist::TopListTable, 0, sizeof toplist::TopListTable);
        return std::make_unique<TfrmTopList>();
    }

    int shows = 0;
};

TEST_F(TopList, DefaultRowsWithoutAFile)
{
    auto window = CreateWindow();
    EXPECT_TRUE(Boxes.empty());
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(toplist::NameOf(Row(n)), "anonym");
        EXPECT_EQ(Row(n).Score, 0);
    }
    EXPECT_EQ(toplist::TopScore(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path()))) << "nothing is created at start";
}

struct RankCase {
    const char* name;
    std::vector<int32_t> scores;      // rows 1.. (the rest stay 0)
    int32_t finalScore;
    const char* levelSet;
    std::vector<int32_t> expectScores;  // rows 1..10 afterwards
};

class Rank : public TopList, public ::testing::WithParamInterface<RankCase> {};

// The score enters below every row it does not beat, and only a game of the set "new" enters.
TEST_P(Rank, PlacesTheScoreBelowEqualScores)
{
    const RankCase& c = GetParam();
    for (int n = 1; n <= 10; ++n)
        Row(n).Score = n <= static_cast<int>(c.scores.size()) ? c.scores[n - 1] : 0;
    spravalevelu::LevelSetName = c.levelSet;
    Enter(c.finalScore);

    std::vector<int32_t> scores;
    for (int n = 1; n <= 10; ++n)
        scores.push_back(Row(n).Score);
    EXPECT_EQ(scores, c.expectScores);
    const bool entered = scores != std::vector<int32_t>(c.scores.begin(), c.scores.end());
    EXPECT_EQ(Prompts.size(), entered ? 1u : 0u);
    EXPECT_EQ(shows, entered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rank,
    ::testing::Values(
        RankCase{"ZeroOnDefaults", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "new", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        RankCase{"OneOnDefaults", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, "new", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        RankCase{"EqualGoesBelow", {500, 400, 400, 300, 9, 8, 7, 6, 5, 4}, 400, "new", {500, 400, 400, 400, 300, 9, 8, 7, 6, 5}},
        RankCase{"OneMore", {500, 400, 400, 300, 9, 8, 7, 6, 5, 4}, 401, "new", {500, 401, 400, 400, 300, 9, 8, 7, 6, 5}},
        RankCase{"EqualToRowTen", {500, 400, 400, 300, 9, 8, 7, 6, 5, 4}, 4, "new", {500, 400, 400, 300, 9, 8, 7, 6, 5, 4}},
        RankCase{"ReplacesRowTen", {500, 400, 400, 300, 9, 8, 7, 6, 5, 4}, 5, "new", {500, 400, 400, 300, 9, 8, 7, 6, 5, 5}},
        RankCase{"Negative", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, "new", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        RankCase{"OtherSet", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 999, "jina", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        RankCase{"CaseOfNew", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 999, "New", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

TEST_F(TopList, EntryMovesWholeRowsDown)
{
    SetScores({30, 20, 10});
    std::memcpy(Row(2).Name, "druhy\0zbytek", 12);
    Row(2).NameLength = 5;
    Row(2).Padding[1] = 0x5A;
    const TTopListEntry second = Row(2);
    Enter(25);
    EXPECT_EQ(std::memcmp(&Row(3), &second, sizeof second), 0) << "all 28 bytes move";
    EXPECT_EQ(toplist::NameOf(Row(2)), "anonym");
}

struct NameCase {
    const char* name;
    vcl::InputBoxAnswer answer;
    std::string expectName;
};

class NamePrompt : public TopList, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamePrompt, StoresAtMostTwentyCharactersAsTyped)
{
    fixture::Answers.push_back(GetParam().answer);
    Enter(100);
    ASSERT_EQ(Prompts.size(), 1u);
    EXPECT_EQ(Prompts[0].caption, QStringLiteral("Zápis do TopListu"));
    EXPECT_EQ(Prompts[0].prompt, QStringLiteral("Zadejte své jméno:"));
    EXPECT_EQ(Prompts[0].initial, QStringLiteral("anonym"));
    EXPECT_EQ(toplist::NameOf(Row(1)), GetParam().expectName);
    EXPECT_EQ(Row(1).NameLength, GetParam().expectName.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamePrompt,
    ::testing::Values(NameCase{"Cancel", {true, QString()}, "anonym"},
                      NameCase{"Empty", {false, QString()}, ""},
                      NameCase{"TwentyFiveCharacters", {false, QStringLiteral("abcdefghijklmnopqrstuvwxy")}, "abcdefghijklmnopqrst"},
                      NameCase{"BlanksKept", {false, QStringLiteral("  Petr  ")}, "  Petr  "},
                      NameCase{"CzechInCodePage", {false, QStringLiteral("Čeněk")}, "\xC8" "en\xEC" "k"},
                      NameCase{"OutsideTheCodePage", {false, QStringLiteral("Ωmega")}, "?mega"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A shorter name replaces a longer one: the bytes behind its length stay as they were.
TEST_F(TopList, ShorterNameKeepsTheBytesBehindIt)
{
    fixture::Answers.push_back({false, QStringLiteral("Jo")});
    Enter(10);
    EXPECT_EQ(Row(1).NameLength, 2);
    EXPECT_EQ(std::string(Row(1).Name, 6), "Joonym");
}

struct FileCase {
    const char* name;
    int size;
    const char* expectError;   // nullptr: none
};

class ReadingTheFile : public TopList, public ::testing::WithParamInterface<FileCase> {};

// The bytes present fill the start of the table; a short file says so and leaves the rest zero.
// The next save writes the whole table, 280 bytes.
TEST_P(ReadingTheFile, FillsTheTableFromTheBytesPresent)
{
    const FileCase& c = GetParam();
    WriteFile(Pattern(c.size));
    auto window = CreateWindow();

    if (c.expectError) {
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].text, QString::fromUtf8(c.expectError));
    } else {
        EXPECT_TRUE(Boxes.empty());
    }
    const int present = std::min(c.size, 280);
    QByteArray expect = Pattern(present);
    expect.append(QByteArray(280 - present, '\0'));
    EXPECT_EQ(TableBytes(), expect);

    toplist::SaveTopList();
    EXPECT_EQ(ReadFile(), expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingTheFile,
                         ::testing::Values(FileCase{"Empty", 0, "Read beyond end of file."},
                                           FileCase{"HundredBytes", 100, "Read beyond end of file."},
                                           FileCase{"Exact", 280, nullptr},
                                           FileCase{"Longer", 300, nullptr}),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Another program holds the file: the table stays zero at start-up, a save fails and leaves the
// file as it was. Unlike a read-only mode, a lock holds for root too.
TEST_F(TopList, LockedFileIsNeitherReadNorReplaced)
{
    const QByteArray before = Pattern(280);
    WriteFile(before);
    const int fd = ::open(Path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    auto window = CreateWindow();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, QStringLiteral("File access denied."));
    EXPECT_EQ(TableBytes(), QByteArray(280, '\0'));

    toplist::SetDefaultRows();
    try {
        toplist::SaveTopList();
        ADD_FAILURE() << "the save did not fail";
    } catch (const rtl::EInOutError& e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    ::close(fd);
    EXPECT_EQ(ReadFile(), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path() + ".new")));
}

// Ten rows of the file, best first: "hrac1" with 1000 down to "hrac10" with 100.
QByteArray TenRows()
{
    QByteArray bytes(280, '\0');
    for (int n = 1; n <= 10; ++n) {
        TTopListEntry row{};
        const std::string name = "hrac" + std::to_string(n);
        row.NameLength = static_cast<uint8_t>(name.size());
        std::memcpy(row.Name, name.data(), name.size());
        row.Score = 1100 - 100 * n;
        std::memcpy(bytes.data() + 28 * (n - 1), &row, sizeof row);
    }
    return bytes;
}

QByteArray RowBytes(const char* name, int32_t score)
{
    TTopListEntry row{};
    row.NameLength = static_cast<uint8_t>(std::strlen(name));
    std::memcpy(row.Name, name, row.NameLength);
    row.Score = score;
    return QByteArray(reinterpret_cast<const char*>(&row), sizeof row);
}

// The names and scores of a file image's rows; the bytes behind a name carry no meaning.
std::vector<std::pair<std::string, int32_t>> NamesAndScores(const QByteArray& bytes)
{
    std::vector<std::pair<std::string, int32_t>> rows;
    for (int n = 0; n + 28 <= bytes.size(); n += 28) {
        TTopListEntry row{};
        std::memcpy(&row, bytes.data() + n, sizeof row);
        rows.emplace_back(toplist::NameOf(row), row.Score);
    }
    return rows;
}

// How the file is held while the game starts: by a lock of another process, or by the file
// seam refusing every open of it, as a file of another user is refused.
struct HoldCase {
    const char* name;
    bool realLock;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HeldAtStart : public TopList, public ::testing::WithParamInterface<HoldCase> {
protected:
    void TearDown() override
    {
        Release();
        TopList::TearDown();
    }
    void Hold()
    {
        if (GetParam().realLock) {
            lock = std::make_unique<OtherProcess>([path = Path()] {
                const int fd = ::open(path.c_str(), O_RDONLY);
                return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            });
            ASSERT_TRUE(lock->Holds());
        } else {
            rtl::SetFileStepHook([](FileStep step, const std::string& path) {
                const bool opens = step == FileStep::OpenReadOnly || step == FileStep::OpenReadWrite ||
                                   step == FileStep::Create;
                return opens && path == Path() ? EACCES : 0;
            });
        }
    }
    void Release()
    {
        lock.reset();
        rtl::SetFileStepHook({});
    }
    // The confirmed close; `quitAnyway` answers the question a failed save asks.
    bool Close(bool quitAnyway)
    {
        fixture::BoxAnswer = [quitAnyway](const vcl::MessageBoxRequest& box) {
            if (box.text == QStringLiteral("Opravdu chcete tuto hru ukončit?"))
                return int(vcl::IDYES);
            return quitAnyway ? int(vcl::IDYES) : int(vcl::IDNO);
        };
        bool canClose = false;
        frmMain->FormCloseQuery(canClose);
        fixture::BoxAnswer = nullptr;
        return canClose;
    }
    // The game's end with this score and the name typed.
    void EnterAs(int32_t score, const char* name)
    {
        fixture::Answers.push_back({false, QString::fromLatin1(name)});
        Enter(score);
    }

    std::unique_ptr<OtherProcess> lock;
};

// The rows could not be read at start-up: the close does not put the rows it never read over
// the file, but enters this run's scores into what the file holds, by the same rule.
TEST_P(HeldAtStart, TheCloseEntersThisRunsScoresIntoTheFilesRows)
{
    const QByteArray before = TenRows();
    WriteFile(before);
    Hold();
    auto window = CreateWindow();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, QStringLiteral("File access denied."));
    EXPECT_EQ(TableBytes(), QByteArray(280, '\0')) << "the rows stay as the program started";
    Release();

    EnterAs(550, "prostredni");
    EnterAs(2000, "nejlepsi");
    EnterAs(50, "posledni");   // above the empty rows, below every row of the file
    EXPECT_EQ(Prompts.size(), 3u);
    Boxes.clear();
    EXPECT_TRUE(Close(false));
    EXPECT_TRUE(Boxes.size() == 1u) << "only the question whether to quit";

    const QByteArray expect = RowBytes("nejlepsi", 2000) + before.left(28 * 5) + RowBytes("prostredni", 550) +
                              before.mid(28 * 5, 28 * 3);
    EXPECT_EQ(NamesAndScores(ReadFile()), NamesAndScores(expect));
    EXPECT_EQ(ReadFile().size(), 280);
    EXPECT_EQ(TableBytes(), ReadFile());
}

// Still held at the close: the file stays as it is and the player is told; going back to the
// game and closing once it is free saves the entry after all.
TEST_P(HeldAtStart, StillHeldAtTheCloseTheFileStaysAndThePlayerIsTold)
{
    const QByteArray before = TenRows();
    WriteFile(before);
    Hold();
    auto window = CreateWindow();
    EnterAs(550, "prostredni");
    Boxes.clear();

    EXPECT_FALSE(Close(false)) << "back to the game";
    EXPECT_EQ(ReadFile(), before);
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[1].text, QString::fromStdString("Cannot read file \"" + Path() + "\". File access denied."));
    EXPECT_EQ(Boxes[2].text, QStringLiteral("TOP-List se nepodařilo uložit.\rUkončit hru i tak, bez nových zápisů?"));

    Release();
    EXPECT_TRUE(Close(false));
    EXPECT_EQ(ReadFile(), before.left(28 * 5) + RowBytes("prostredni", 550) + before.mid(28 * 5, 28 * 4));

    // Quitting while it is still held leaves it alone too.
    WriteFile(before);
    Hold();
    window = CreateWindow();
    EnterAs(550, "prostredni");
    EXPECT_TRUE(Close(true));
    Release();
    EXPECT_EQ(ReadFile(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldAtStart,
                         ::testing::Values(HoldCase{"LockOfAnotherProcess", true}, HoldCase{"EveryOpenRefused", false}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// A file that may be read but not written (a read-only install, a file of another user): its
// rows are shown without a box; a save still cannot replace it.
TEST_F(TopList, ReadOnlyFileShowsItsRowsAndIsNotReplaced)
{
    const QByteArray before = TenRows();
    WriteFile(before);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // Root may write any file: the seam refuses what the file's mode would.
        rtl::SetFileStepHook([](FileStep step, const std::string& path) {
            const bool writes = step == FileStep::OpenReadWrite || step == FileStep::Create;
            return writes && path == Path() ? EACCES : 0;
        });
    } else {
        QFile::setPermissions(QString::fromStdString(Path()), QFile::ReadOwner);
    }
    auto window = CreateWindow();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(TableBytes(), before);
    EXPECT_THROW(toplist::SaveTopList(), rtl::EInOutError);
    rtl::SetFileStepHook({});
    QFile::setPermissions(QString::fromStdString(Path()), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadFile(), before);
}

// A program folder that takes no new file still lets a writable top list be saved.
TEST_F(TopList, ReadOnlyFolderWithAWritableFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root creates files in a read-only folder all the same";
    WriteFile(Pattern(280));
    const QString folder = QString::fromStdString(fixture::ProgramDir());
    const auto permissions = QFile::permissions(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    toplist::SetDefaultRows();
    EXPECT_NO_THROW(toplist::SaveTopList());
    QFile::setPermissions(folder, permissions);
    EXPECT_EQ(ReadFile(), TableBytes());
}

// A folder in the file's place: defaults at start-up, and a save that says it cannot write.
TEST_F(TopList, FolderInPlaceOfTheFile)
{
    QDir().mkpath(QString::fromStdString(Path()));
    auto window = CreateWindow();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(toplist::NameOf(Row(1)), "anonym");
    try {
        toplist::SaveTopList();
        ADD_FAILURE() << "the save did not fail";
    } catch (const rtl::EInOutError& e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path() + ".new")));
}

TEST_F(TopList, FirstSaveWritesTheDefaults)
{
    toplist::SaveTopList();
    const QByteArray bytes = ReadFile();
    ASSERT_EQ(bytes.size(), 280);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(bytes.mid(28 * n, 28), QByteArray("\x06" "anonym", 7).append(QByteArray(21, '\0')));
}

// A damaged length byte: the row shows 20 characters, and the file's bytes survive a save.
TEST_F(TopList, LengthByteAboveTwentyIsCutWhereUsed)
{
    QByteArray bytes = Pattern(280);
    bytes[0] = static_cast<char>(25);
    WriteFile(bytes);
    auto window = CreateWindow();
    EXPECT_EQ(toplist::NameOf(Row(1)).size(), 20u);
    toplist::SaveTopList();
    EXPECT_EQ(ReadFile(), bytes);
}

// ---- Saving under faults: every step of the save made to fail, or the program killed there ----

// What the program folder refuses, as the system would refuse it.
struct SaveCase {
    const char* name;
    // errno for a step, 0: it runs. Sees every step of the save.
    int (*refuse)(FileStep step, const std::string& path);
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

bool IsFresh(const std::string& path) { return path == Path() + ".new"; }

const SaveCase SaveCases[] = {
    {"Writable", [](FileStep, const std::string&) { return 0; }},
    // The folder takes no new file, and lets none be renamed or removed.
    {"FolderTakesNoFile",
     [](FileStep step, const std::string& path) {
         const bool newFile = step == FileStep::Create && !QFile::exists(QString::fromStdString(path));
         return newFile || step == FileStep::Rename || step == FileStep::Delete ? EACCES : 0;
     }},
    // No room for a new file: the fresh file's write fails.
    {"DiskFull",
     [](FileStep step, const std::string& path) { return step == FileStep::Write && IsFresh(path) ? ENOSPC : 0; }},
};

class SavingUnderFaults : public TopList, public ::testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override
    {
        TopList::SetUp();
        QFile::remove(QString::fromStdString(Path() + ".new"));
    }
    void TearDown() override
    {
        rtl::SetFileStepHook({});
        QFile::remove(QString::fromStdString(Path() + ".new"));
        TopList::TearDown();
    }

    // A longer file than the table, so that cutting it is a step too; the table in memory is new.
    void Prepare()
    {
        WriteFile(Pattern(300));
        toplist::SetDefaultRows();
        newTable = TableBytes();
    }
    // The folder's refusals, and `onStep` for the n-th step the save takes (counted from 1).
    void Hook(int n, std::function<int()> onStep)
    {
        steps = 0;
        rtl::SetFileStepHook([this, n, onStep, refuse = GetParam().refuse](FileStep step, const std::string& path) {
            if (const int err = refuse(step, path))
                return err;
            if (++steps != n)
                return 0;
            stepAtN = step;
            return onStep();
        });
    }
    // The file holds a whole table, the old or the new one.
    void ExpectOldOrNewTable(int n) const
    {
        const QByteArray table = ReadFile().left(280);
        EXPECT_TRUE(table == Pattern(280) || table == newTable) << "step " << n << ": " << table.size() << " bytes";
    }

    QByteArray newTable;
    int steps = 0;
    FileStep stepAtN{};
};

// The n-th step fails: the save says so and the old table stands, or the save goes through.
TEST_P(SavingUnderFaults, AFailingStepLeavesTheOldTableOrSavesTheNewOne)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        Prepare();
        Hook(n, [] { return EDQUOT; });
        bool raised = false;
        try {
            toplist::SaveTopList();
        } catch (const rtl::EInOutError&) {
            raised = true;
        }
        const bool reached = steps >= n;
        rtl::SetFileStepHook({});
        ExpectOldOrNewTable(n);
        if (!raised) {
            EXPECT_EQ(ReadFile(), newTable) << "a save that says nothing went through";
        }
        if (!reached || stepAtN != FileStep::Delete) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(Path() + ".new"))) << "no fresh file is left behind";
        }
        if (!reached)
            break;
        ASSERT_LT(n, 40);
    }
}

// Killed right before the n-th step, as a kill or a power cut would stop it: the next start
// finds a whole table.
TEST_P(SavingUnderFaults, AKillAtAnyStepLeavesTheOldTableOrTheNewOne)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        Prepare();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Hook(n, [] {
                ::kill(::getpid(), SIGKILL);
                return 0;
            });
            try {
                toplist::SaveTopList();
            } catch (...) {
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ExpectOldOrNewTable(n);
        if (!killed) {
            EXPECT_EQ(ReadFile(), newTable);
            break;
        }
        ASSERT_LT(n, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SavingUnderFaults, ::testing::ValuesIn(SaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// What a killed save left beside the file goes at the next save, whether that save succeeds
// or fails.
TEST_F(TopList, AFreshFileLeftByAKillGoesAtTheNextSave)
{
    const QString fresh = QString::fromStdString(Path() + ".new");
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        WriteFile(Pattern(280));
        {
            QFile stale(fresh);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("half a table");
        }
        const int fd = ::open(Path().c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        if (locked) {
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        }
        toplist::SetDefaultRows();
        bool raised = false;
        try {
            toplist::SaveTopList();
        } catch (const rtl::EInOutError&) {
            raised = true;
        }
        ::close(fd);
        EXPECT_EQ(raised, locked);
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(ReadFile(), locked ? Pattern(280) : TableBytes());
    }
}

class Drawing : public TopList {
protected:
    static QImage Show()
    {
        QImage shown;
        fixture::WhenShown(frmTopList, [&shown] {
            shown = frmTopList->image->Picture().copy();
            frmTopList->Close();
        });
        frmTopList->ShowModal();
        return shown;
    }

    // Navy text pixels in the band of a row, left of the score column or right of it.
    static int NavyPixels(const QImage& image, int y, int x0, int x1)
    {
        int count = 0;
        for (int yy = y; yy < y + 14; ++yy)
            for (int x = x0; x < x1; ++x) {
                const QColor c = image.pixelColor(x, yy);
                count += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
            }
        return count;
    }
};

TEST_F(Drawing, RowsStandAtTheirPlacesAndTwoShowsDrawTheSame)
{
    const QImage clean = frmMain->DXImageListMisc.Items(1).Picture.copy();
    Row(1).Score = 12345;
    Row(10).Score = -7;
    const QImage first = Show();
    const QImage second = Show();

    ASSERT_EQ(first.size(), QSize(250, 300));
    EXPECT_EQ(first, second) << "no text drawn over text";
    EXPECT_EQ(frmMain->DXImageListMisc.Items(1).Picture, clean) << "the list's picture stays clean";
    EXPECT_TRUE(Boxes.empty());
    const int rowY[] = {112, 128, 144, 159, 175, 191, 207, 222, 238, 254};
    for (int y : rowY) {
        EXPECT_GT(NavyPixels(first, y, 31, 150), 0) << "name at y " << y;
        EXPECT_GT(NavyPixels(first, y, 155, 240), 0) << "score at y " << y;
    }
    EXPECT_EQ(NavyPixels(first, 96, 0, 250), 0) << "nothing above row 1";
    EXPECT_EQ(NavyPixels(first, 270, 0, 250), 0) << "nothing below row 10";
}

// Twenty of the widest letter run far past the score column; what is drawn stops short of it.
TEST_F(Drawing, AWideNameIsCutShortOfTheScoreColumn)
{
    for (int n : {1, 4}) {   // a bold row and a regular one
        Row(n).Score = 98765;
        Row(n).NameLength = 0;
    }
    const QImage scoresAlone = Show();
    for (int n : {1, 4}) {
        std::memset(Row(n).Name, 'W', 20);
        Row(n).NameLength = 20;
    }
    const QImage shown = Show();
    for (int y : {112, 159}) {
        SCOPED_TRACE(y);
        EXPECT_GT(NavyPixels(shown, y, 140, 151), 0) << "the name is drawn up to the cut";
        EXPECT_EQ(NavyPixels(shown, y, 151, 155), 0) << "and no further";
        EXPECT_EQ(shown.copy(151, y - 1, 99, 16), scoresAlone.copy(151, y - 1, 99, 16)) << "the score as drawn alone";
    }
    EXPECT_EQ(toplist::NameOf(Row(1)), std::string(20, 'W')) << "the name itself is whole";
}

struct BadBackgroundCase {
    const char* name;
    bool missing;
    const char* expectError;
};

class BadBackground : public Drawing, public ::testing::WithParamInterface<BadBackgroundCase> {};

// The window opens all the same: without picture and rows when the item is missing, with the
// picture but no rows when it is not a plain bitmap.
TEST_P(BadBackground, ShowsTheErrorAndOpensAllTheSame)
{
    auto& items = frmMain->DXImageListMisc.AllItems();
    if (GetParam().missing)
        items.resize(1);
    else
        items[1] = fixture::Picture(250, 300, QColor(250, 250, 210), "TJPEGImage");
    const QImage shown = Show();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, QString::fromUtf8(GetParam().expectError));
    if (GetParam().missing) {
        EXPECT_TRUE(shown.isNull());
    } else {
        EXPECT_EQ(shown, items[1].Picture);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBackground,
    ::testing::Values(BadBackgroundCase{"Missing", true, "List index out of bounds (1)"},
                      BadBackgroundCase{"NotABitmap", false, "Can only modify an image if it contains a bitmap."}),
    [](const ::testing::TestParamInfo<BadBackgroundCase>& info) { return std::string(info.param.name); });

// The game ended while the list stood open from the menu: the entry shows in the open window.
TEST_F(Drawing, GameEndingBehindTheOpenWindowShowsTheEntry)
{
    QImage before, after;
    bool stillOpen = false;
    fixture::WhenShown(frmTopList, [&] {
        before = frmTopList->image->Picture().copy();
        misc::Score = 777;
        fixture::Answers.push_back({false, QStringLiteral("Pozdní")});
        toplist::EnterTopList();
        after = frmTopList->image->Picture().copy();
        stillOpen = frmTopList->isVisible();
        frmTopList->Close();
    });
    frmTopList->ShowModal();

    EXPECT_TRUE(Boxes.empty()) << "no error box";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Row(1).Score, 777);
    EXPECT_NE(before, after);
    EXPECT_GT(NavyPixels(after, 112, 155, 240), NavyPixels(before, 112, 155, 240)) << "777 is wider than 0";
}

TEST_F(Drawing, EscEnterAndTheXClose)
{
    for (int way = 0; way < 3; ++way) {
        bool closed = false;
        fixture::WhenShown(frmTopList, [way, &closed] {
            frmTopList->activateWindow();
            if (way == 0)
                QTest::keyClick(frmTopList->windowHandle(), Qt::Key_Escape);
            else if (way == 1)
                QTest::keyClick(frmTopList->windowHandle(), Qt::Key_Return);
            else
                QTest::mouseClick(frmTopList->VrHotImage1, Qt::LeftButton);
            QCoreApplication::processEvents();
            closed = !frmTopList->isVisible();
            if (!closed)
                frmTopList->Close();
        });
        frmTopList->ShowModal();
        EXPECT_TRUE(closed) << "way " << way;
    }
}

} // namespace
