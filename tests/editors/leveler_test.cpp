// The level editor's window, driven through its controls.
#include "editorfixture.h"

#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/cp1250.h"
#include "platform/rtl/filesteps.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "shared/scrambledtext.h"
#include "tools/leveler/TSLevHlavni.h"
#include "tests/support/namedpipe.h"

#include <QTextBlock>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
using TSLevHlavni::StoredLines;

// Set as the application title in SetUp, and ErrorTexts expects every error box to carry it as its
// caption.
const QString Caption = QStringLiteral("Talvo's Sypano Leveler");

// Each test gets a fresh main form, shown and active, with the box and dialog hooks of EditorTest
// in place.
class LevelerTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        vcl::Application::SetTitle(Caption);
        form = std::make_unique<TSLevHlavni::TForm1>();
        ShowActive(*form);
    }
    void TearDown() override
    {
        // The form is destroyed before the hooks are cleared, so any box or dialog raised on the
        // way still goes to the hooks.
        form.reset();
        EditorTest::TearDown();
    }

    void Open(const std::string& path)
    {
        // The answer is queued first, because the click opens the file dialog at once and the hook
        // takes the front of the queue.
        Answer(path);
        Click(form->Button1);
    }
    void Save(const std::string& path)
    {
        Answer(path);
        Click(form->Button2);
    }
    // The value is typed without Enter and is taken when the focus leaves the spin edit, as the
    // following click on Open or Save makes it do.
    void SetXor(int value) { Type(form->SpinEdit1, std::to_string(value)); }
    // Retypes the current value and confirms it, which shows the stored lines again, decoded with
    // that value.
    void PressEnter() { Type(form->SpinEdit1, form->SpinEdit1->text().toStdString(), true); }
    Lines MemoLines() const { return form->Memo1->Lines(); }
    // Changes only the memo, while StoredLines keeps what was last opened or saved.
    void TypeMemo(const QString& text) { form->Memo1->setPlainText(text); }
    std::vector<std::string> Errors() const { return ErrorTexts(Caption); }

    std::unique_ptr<TSLevHlavni::TForm1> form;
};

// "Příliš žluťoučký kůň" and a no-break space, in Windows-1250.
const std::string Czech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\xA0!";

// The bytes 1..255 without CR and LF, as one stored line.
std::string StoredBytes()
{
    // 253 bytes in all: 1 to 255, without 13 and 10.
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    }
    return bytes;
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder)
{
    // Sorted so that a comparison does not depend on listing order, and used to check that no
    // extra file was left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LevelerTest, TheWindowAsItOpens)
{
    EXPECT_EQ(form->windowTitle(), Caption);
    EXPECT_EQ(form->centralWidget()->size(), QSize(688, 453));
    EXPECT_EQ(form->Memo1->geometry(), QRect(0, 0, 688, 417));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("hodnota XOR:"));
    EXPECT_EQ(form->Label1->pos(), QPoint(96, 424));
    EXPECT_EQ(form->SpinEdit1->geometry(), QRect(168, 424, 49, 22));
    EXPECT_EQ(form->Button1->geometry(), QRect(232, 424, 75, 25));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Otevřít..."));
    EXPECT_EQ(form->Button2->geometry(), QRect(312, 424, 75, 25));
    EXPECT_EQ(form->Button2->text(), QStringLiteral("Uložit..."));
    EXPECT_EQ(form->CheckBox1->geometry(), QRect(400, 424, 97, 17));
    EXPECT_EQ(form->CheckBox1->text(), QStringLiteral("Slepit řádky"));
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("0"));
    EXPECT_EQ(form->SpinEdit1->MaxValue(), 255);
    EXPECT_TRUE(MemoLines().empty());
    EXPECT_TRUE(StoredLines.empty());

    // The tab order, from the memo round to the memo.
    std::vector<QWidget*> order;
    // Walks the focus chain from the memo and keeps the next five widgets, skipping any that take
    // no tab focus, are hidden or hand their focus to a proxy.
    QWidget* w = form->Memo1;
    for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden() || w->focusProxy())
            w = w->nextInFocusChain();
        order.push_back(w);
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{form->Memo1, form->Button1, form->Button2, form->CheckBox1, form->SpinEdit1}));

    // Only the memo follows the size.
    form->resize(900, 600);
    // Lets the resize reach the layout before the sizes are read.
    QTest::qWait(1);
    const QSize client = form->centralWidget()->size();
    // The memo leaves 36 pixels under it for the controls, 453 - 417 at the opening size.
    EXPECT_EQ(form->Memo1->size(), QSize(client.width(), client.height() - 36));
    EXPECT_EQ(form->Button2->geometry(), QRect(312, 424, 75, 25));
    EXPECT_EQ(form->SpinEdit1->geometry(), QRect(168, 424, 49, 22));
}

// Every byte but CR and LF comes back where it was: with the value it was written with, with 0,
// and with one under which some bytes decode to NUL, CR or LF.
TEST_F(LevelerTest, EveryByteRoundTripsOpenToSave)
{
    for (const int key : {0, int(TextScrambleByte), 0xA5}) {
        SCOPED_TRACE(key);
        const std::string stored = StoredBytes() + "\r\n" + XorText(Czech, uint8_t(key)) + "\r\n";
        const std::string path = WriteFile("in.txt", stored);
        SetXor(key);
        Open(path);
        ASSERT_EQ(MemoLines().size(), 2u);
        // MemoLines gives Windows-1250 bytes, while the memo document itself holds Unicode text.
        EXPECT_EQ(MemoLines()[1], Czech);
        EXPECT_EQ(form->Memo1->document()->findBlockByNumber(1).text(), QStringLiteral("Příliš žluťoučký kůň\u00A0!"));
        Save(Path("out.txt"));
        // Saving with the same key gives back the stored file byte for byte, CRLF ends included.
        EXPECT_EQ(ReadFile(Path("out.txt")), stored);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LevelerTest, LineEndsBecomeCrLfAndANulEndsTheText)
{
    // Lone CR, lone LF and CRLF each end a line, and every line is saved with CRLF, the last one
    // included. The two LFs after b are b's end and one empty line. The length 9 keeps the NUL in
    // the string, and the NUL and everything after it are dropped. An empty file opens as no lines
    // and saves as an empty file.
    const struct {
        std::string file;
        std::string saved;
        Lines shown;
    } cases[] = {
        {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\n\n", "a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        {std::string("ab\0cd\r\nef", 9), "ab\r\n", {"ab"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        Open(WriteFile("in.txt", c.file));
        EXPECT_EQ(MemoLines(), c.shown);
        Save(Path("out.txt"));
        EXPECT_EQ(ReadFile(Path("out.txt")), c.saved);
    }
}

TEST_F(LevelerTest, ASavedValueScramblesAndOpensBackWithIt)
{
    Open(WriteFile("plain.txt", "LES\r\nKtery strom?\r\n"));
    SetXor(200);
    Save(Path("scrambled.qvl"));
    // The saved file equals ScrambleText of the memo lines with key 200, and StoredLines keeps the
    // lines in that scrambled form.
    EXPECT_EQ(ReadFile(Path("scrambled.qvl")), ScrambleText({"LES", "Ktery strom?"}, 200));
    EXPECT_EQ(StoredLines, (Lines{XorText("LES", 200), XorText("Ktery strom?", 200)}));
    TypeMemo(QStringLiteral("zmeneno"));
    // Opening with 200 still set replaces the changed memo with the plain lines again.
    Open(Path("scrambled.qvl"));
    EXPECT_EQ(MemoLines(), (Lines{"LES", "Ktery strom?"}));
}

TEST_F(LevelerTest, SlepitRadkyJoinsTwoOrMoreLines)
{
    form->CheckBox1->setChecked(true);
    // Three lines join into one with no separator, and dvě and tři are written in Windows-1250. A
    // trailing line break adds no empty line, and an empty memo saves an empty file.
    const struct {
        QString memo;
        std::string saved;
        Lines after;
    } cases[] = {
        {QStringLiteral("jedna\ndvě\ntři\n"), "jednadv\xECt\xF8i\r\n", {"jednadv\xECt\xF8i"}},
        {QStringLiteral("sama"), "sama\r\n", {"sama"}},
        {QStringLiteral(""), "", {}},
    };
    for (const auto& c : cases) {
        TypeMemo(c.memo);
        SetXor(0);
        Save(Path("out.txt"));
        EXPECT_EQ(ReadFile(Path("out.txt")), c.saved);
        EXPECT_EQ(MemoLines(), c.after);
    }
    TypeMemo(QStringLiteral("sama"));
    Save(Path("out.txt"));
    // The memo text is compared whole, so a single line does not even gain a line break.
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("sama"));   // one line is left alone
}

TEST_F(LevelerTest, TheMemosLastLineBreaksAndAnEmptyMemo)
{
    // A last line break adds no empty line, a second one keeps one empty line, a last line without
    // a break still gets CRLF, and an empty memo leaves the file empty.
    const struct {
        QString memo;
        std::string saved;
    } cases[] = {
        {QStringLiteral("a\nb\n"), "a\r\nb\r\n"},
        {QStringLiteral("a\nb\n\n"), "a\r\nb\r\n\r\n"},
        {QStringLiteral("a\nb"), "a\r\nb\r\n"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        TypeMemo(c.memo);
        // The file is first filled with old contents, so the empty-memo case shows that saving
        // empties it.
        Save(WriteFile("out.txt", "old contents"));
        EXPECT_EQ(ReadFile(Path("out.txt")), c.saved);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LevelerTest, EnterReshowsTheStoredLinesAndEmptiesTheMemoBeforeAnyOpen)
{
    TypeMemo(QStringLiteral("rozepsáno"));
    // Nothing has been opened yet, so the stored lines are empty and Enter clears the typed memo
    // without an error box.
    PressEnter();
    EXPECT_TRUE(MemoLines().empty());
    EXPECT_TRUE(boxes.empty());

    Open(WriteFile("in.txt", "AB\r\n"));
    TypeMemo(QStringLiteral("upraveno"));
    PressEnter();
    // Enter puts the opened line back over the edit.
    EXPECT_EQ(MemoLines(), Lines{"AB"});
}

TEST_F(LevelerTest, ATypedValueConfirmedWithEnterActsAsItsLowByteUntilTheFocusLeaves)
{
    Open(WriteFile("in.txt", "A\r\n"));
    Type(form->SpinEdit1, "300", true);
    // 300 acts as its low byte, 300 - 256 = 44, so 'A' is shown XORed with 44.
    EXPECT_EQ(MemoLines(), Lines{std::string(1, char('A' ^ 44))});
    Type(form->SpinEdit1, "-1", true);
    // -1 acts as 0xFF.
    EXPECT_EQ(MemoLines(), Lines{std::string(1, char('A' ^ 0xFF))});
    Type(form->SpinEdit1, "", true);   // empty acts as 0
    EXPECT_EQ(MemoLines(), Lines{"A"});

    Type(form->SpinEdit1, "300", true);
    form->Memo1->setFocus();
    // Leaving the field clamps the typed 300 to MaxValue 255.
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("255"));
    PressEnter();
    EXPECT_EQ(MemoLines(), Lines{std::string(1, char('A' ^ 0xFF))});

    // A click on Save takes the focus first: the file is written with 255.
    Type(form->SpinEdit1, "300");
    Save(Path("out.txt"));
    // After the Enter above the memo shows 'A' ^ 0xFF, and saving XORs it with 255 again, which
    // gives 'A' back.
    EXPECT_EQ(ReadFile(Path("out.txt")), std::string(1, char('A' ^ 0xFF ^ 0xFF)) + "\r\n");
}

TEST_F(LevelerTest, ArrowsChangeTheValueAndNothingInTheMemo)
{
    Open(WriteFile("in.txt", "A\r\n"));
    form->SpinEdit1->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Up);
    QTest::keyClick(form->windowHandle(), Qt::Key_Up);
    form->SpinEdit1->stepBy(1);
    // Two Up presses and one stepBy take 0 to 3, and the memo is not decoded again until Enter.
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("3"));
    EXPECT_EQ(MemoLines(), Lines{"A"});
    PressEnter();
    EXPECT_EQ(MemoLines(), Lines{std::string(1, char('A' ^ 3))});
}

TEST_F(LevelerTest, ACancelledDialogChangesNothing)
{
    Open(WriteFile("in.txt", "A\r\n"));
    AnswerCancel();
    Click(form->Button1);
    AnswerCancel();
    Click(form->Button2);
    EXPECT_EQ(MemoLines(), Lines{"A"});
    EXPECT_EQ(StoredLines, Lines{"A"});
    // dialogs[0] comes from the first Open, [1] from the cancelled open and [2] from the cancelled
    // save.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_TRUE(dialogs[2].save);
    for (const vcl::FileDialogRequest& d : dialogs) {
        // Every dialog is shown with no title, filter or default extension.
        EXPECT_TRUE(d.title.isEmpty());
        EXPECT_TRUE(d.nameFilter.isEmpty());
        EXPECT_TRUE(d.defaultExt.isEmpty());
    }
}

TEST_F(LevelerTest, EachFailureShowsItsTextWithTheFileName)
{
    Open(WriteFile("in.txt", "A\r\n"));
    const std::string missing = Path("chybi.qvl");
    const std::string noFolder = Path("neni/chybi.qvl");
    Open(missing);
    // A failed open empties the stored lines but leaves the memo as it was.
    EXPECT_TRUE(StoredLines.empty());
    EXPECT_EQ(MemoLines(), Lines{"A"});   // still the earlier text, until Enter
    PressEnter();
    EXPECT_TRUE(MemoLines().empty());
    Open(noFolder);
    // Path of an empty name is the temporary folder itself, which cannot be opened as a file.
    Open(Path(""));                       // a folder

    TypeMemo(QStringLiteral("x\ny"));
    form->CheckBox1->setChecked(true);
    Save(noFolder);
    EXPECT_EQ(MemoLines(), Lines{"xy"});   // the join ran before the write failed
    EXPECT_EQ(StoredLines, Lines{"xy"});
    // A running program's file cannot be replaced, by root neither.
    const std::string running = std::filesystem::read_symlink("/proc/self/exe").string();
    Save(running);
    // One text per failure, in the order the opens and saves above failed, each naming the full
    // path.
    std::vector<std::string> expected = {"Cannot open file " + missing + ".", "Cannot open file " + noFolder + ".",
                                         "Cannot open file " + Path("") + ".", "Cannot create file " + noFolder + ".",
                                         "Cannot create file " + running + "."};
    // Another program holds the file locked.
    const std::string locked = WriteFile("locked.txt", "keep");
    const int other = ::open(locked.c_str(), O_RDONLY);
    // While another descriptor holds an exclusive flock on the file, the save fails and the file
    // keeps its bytes.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    Save(locked);
    ::close(other);
    EXPECT_EQ(ReadFile(locked), "keep");
    expected.push_back("Cannot create file " + locked + ".");
    if (std::filesystem::exists("/dev/full")) {
        // Every write to /dev/full fails for want of room, which shows as the write error rather
        // than a create error.
        Save("/dev/full");
        expected.push_back("Stream write error.");
    }
    // Root is not bound by the permission bits, so the read-only case runs only for other users.
    if (geteuid() != 0) {
        const std::string readOnly = WriteFile("ro.txt", "keep");
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
        Save(readOnly);
        EXPECT_EQ(ReadFile(readOnly), "keep");
        expected.push_back("Cannot create file " + readOnly + ".");
    }
    EXPECT_EQ(Errors(), expected);
}

// A named pipe is refused at once, and the window goes on answering.
TEST_F(LevelerTest, ANamedPipeIsRefusedAtOnce)
{
    // Opening a FIFO for reading waits for a writer, and ReturnsAtOnce checks that the open does
    // not wait there.
    const std::string pipe = Path("roura.qvl");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    EXPECT_TRUE(ReturnsAtOnce(pipe, [&] { Open(pipe); }));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot open file " + pipe + "."});
    // The refusal clears the stored lines, and a later open works as usual.
    EXPECT_TRUE(StoredLines.empty());
    Open(WriteFile("in.txt", "A\r\n"));
    EXPECT_EQ(MemoLines(), Lines{"A"});
}

TEST_F(LevelerTest, SavingOntoAFileReplacesItWithoutAQuestion)
{
    // 1000 bytes of old text, far longer than the new text, so any leftover tail would show.
    const std::string path = WriteFile("old.qvl", std::string(1000, 'x'));
    TypeMemo(QStringLiteral("nove"));
    Save(path);
    EXPECT_EQ(ReadFile(path), "nove\r\n");
    EXPECT_TRUE(boxes.empty());
}

// A save over a file writes a fresh file beside it, which replaces the old one once the whole
// text is on the disk: whichever step of that fails for want of room, the old file stays byte
// for byte and nothing is left beside it. Where the folder takes no new file, or lets none
// replace the old one, the text is written over the old file as before.
TEST_F(LevelerTest, ASaveThatFailsPartWayKeepsTheOldFile)
{
    using S = rtl::FileStep;
    // One failure injected at a given save step with the given errno, and whether the save still
    // ends up written.
    struct Case {
        S step;
        int err;
        bool saved;
    };
    const Case cases[] = {
        {S::Create, ENOSPC, false}, {S::Write, ENOSPC, false}, {S::Sync, ENOSPC, false},
        {S::Close, EDQUOT, false},  {S::Rename, ENOSPC, false}, {S::Create, EACCES, true},
        {S::Rename, EPERM, true},
    };
    std::filesystem::create_directory(Path("sady"));
    const std::string path = Path("sady/set.qvl");
    const std::string old = "STARA\r\n";
    TypeMemo(QStringLiteral("NOVA\nOtázka?"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << int(c.step) << ", " << std::strerror(c.err));
        WriteFile("sady/set.qvl", old);
        boxes.clear();
        // The hook fails only the chosen step and returns 0 for every other step.
        rtl::SetFileStepHook([&](S step, const std::string&) { return step == c.step ? c.err : 0; });
        Save(path);
        // Cleared right after the save, so it affects no other file operation in the loop.
        rtl::SetFileStepHook({});
        EXPECT_EQ(Errors(), c.saved ? std::vector<std::string>{} : std::vector<std::string>{"Stream write error."});
        EXPECT_EQ(ReadFile(path), c.saved ? "NOVA\r\nOt\xE1zka?\r\n" : old);
        // Only the target file remains in the folder, whether the save failed or fell back.
        EXPECT_EQ(Entries(Path("sady")), std::vector<std::string>{"set.qvl"});
    }
}

// On a file system full to its last page, a save that needs more room than the old file had
// fails with the write error and leaves the old file byte for byte.
TEST_F(LevelerTest, AFullDiskKeepsTheOldFile)
{
    const std::string small = Path("small");
    std::filesystem::create_directory(small);
    // Mounting a 64 KiB tmpfs needs root, so the test is skipped otherwise.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs root: " << std::strerror(errno);
    // Detaches the mount when the test leaves, whichever assertion stops it.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    const std::string old(6000, 'o');
    const std::string path = WriteFile("small/set.qvl", old);
    const int filler = ::open((small + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const std::string page(4096, 'f');
    // Writes whole pages first, then one byte at a time, until no room at all is left.
    while (::write(filler, page.data(), page.size()) > 0) {
    }
    while (::write(filler, page.data(), 1) > 0) {
    }
    ::close(filler);

    QStringList lines;
    // 200 lines of 100 characters save as 200 × 102 = 20400 bytes, more than the 6000 the old file
    // held.
    for (int i = 0; i < 200; ++i)
        lines << QString(100, u'n');
    TypeMemo(lines.join(u'\n'));
    Save(path);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Stream write error."});
    EXPECT_EQ(ReadFile(path), old);
    // Only the filler and the old file remain, so nothing half-written is left beside them.
    EXPECT_EQ(Entries(small), (std::vector<std::string>{"filler", "set.qvl"}));
}

// A replaced file keeps what writing over it kept: its permission bits, its owner (where this
// program may give it one), and a link to it stays a link to it.
TEST_F(LevelerTest, AReplacedFileKeepsItsModeOwnerAndTheLinksToIt)
{
    using std::filesystem::perms;
    std::filesystem::create_directory(Path("sady"));
    const std::string real = WriteFile("sady/real.qvl", "old\r\n");
    std::filesystem::permissions(real, perms::owner_read | perms::owner_write | perms::group_read);
    // The owner is checked below only when this chown succeeded.
    const bool givenAway = ::chown(real.c_str(), 65534, 65534) == 0;   // only root may
    const std::string link = Path("sady/link.qvl");
    std::filesystem::create_symlink(real, link);
    TypeMemo(QStringLiteral("nove"));
    Save(link);
    EXPECT_TRUE(boxes.empty());
    // Saving through the link writes the real file and leaves the link a link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "nove\r\n");
    EXPECT_EQ(std::filesystem::status(real).permissions(), perms::owner_read | perms::owner_write | perms::group_read);
    struct stat info{};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    if (givenAway) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    // No leftover file and no second copy sit beside the real one.
    EXPECT_EQ(Entries(Path("sady")), (std::vector<std::string>{"link.qvl", "real.qvl"}));
}

TEST_F(LevelerTest, LongLinesAndManyLinesAreKeptWhole)
{
    // 70000 lines, one of them 5000 bytes long, scrambled with key 7.
    Lines lines(70000, "radek");
    lines[1] = std::string(5000, 'x');
    const std::string stored = ScrambleText(lines, 7);
    Open(WriteFile("big.txt", stored));
    Save(Path("out.txt"));
    EXPECT_EQ(ReadFile(Path("out.txt")), stored);

    form->CheckBox1->setChecked(true);
    TypeMemo(QString(3000, u'a') + u'\n' + QString(3000, u'b'));
    Save(Path("joined.txt"));
    // The two lines join into one line of 6000 bytes, followed by CRLF.
    EXPECT_EQ(ReadFile(Path("joined.txt")), std::string(3000, 'a') + std::string(3000, 'b') + "\r\n");
}

// The shipped standard set: opened with the game's key it reads as plain text, saved unchanged
// it is the same file, and the game's loader reads the same levels from it.
TEST_F(LevelerTest, TheShippedLevelSetOpensPlainAndSavesForTheGame)
{
    // SYPANO_BIN_DIR names the folder holding the built program and its data.
    const std::string bin = std::getenv("SYPANO_BIN_DIR");
    const std::string shipped = bin + "/data/levels/new.qvl";
    SetXor(TextScrambleByte);
    Open(shipped);
    const Lines shown = MemoLines();
    ASSERT_GE(shown.size(), 8u);
    EXPECT_EQ(shown[0], "MOTYL");
    EXPECT_EQ(rtl::Cp1250ToUtf8(shown[1]),
              "Jak se nazývá vývojové stadium motýla mezi housenkou a dospělým motýlem?");

    std::filesystem::create_directories(Path("game/data/levels"));
    // The .qvlb file is copied too, so the new game folder holds both files that the shipped
    // folder has.
    std::filesystem::copy_file(bin + "/data/levels/new.qvlb", Path("game/data/levels/new.qvlb"));
    Save(Path("game/data/levels/new.qvl"));
    EXPECT_EQ(ReadFile(Path("game/data/levels/new.qvl")), ReadFile(shipped));

    // Loads the set new from the given program folder through the game's globals, and flattens
    // levels 1 to LevelCount into one line each, with the fields joined by |.
    const auto load = [](const std::string& programDir) {
        misc::ProgramDir = programDir;
        spravalevelu::LevelSetName = "new";
        spravalevelu::LoadLevelSet(false);
        std::vector<std::string> levels;
        for (int L = 1; L <= spravalevelu::LevelCount; ++L) {
            const TLevel& l = spravalevelu::Levels[L];
            levels.push_back(l.LevelWord + "|" + l.Question + "|" + l.Answer1 + "|" + l.Answer2 + "|" + l.Answer3 +
                             "|" + l.Answer4 + "|" + std::to_string(l.CorrectAnswer) + "|" +
                             std::to_string(l.AnswerPoints) + "|" + std::to_string(l.Blocks) + "|" +
                             std::to_string(l.LevelBonus) + "|" + std::to_string(l.FallInterval));
        }
        return levels;
    };
    const std::vector<std::string> original = load(bin + "/");
    const std::vector<std::string> saved = load(Path("game") + "/");
    EXPECT_GE(original.size(), 10u);
    // The set saved by the editor loads the same levels as the shipped one.
    EXPECT_EQ(saved, original);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
