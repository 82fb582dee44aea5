// The scoring editor's window, driven through its controls.
#include "editorfixture.h"

#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/vcl/button.h"
#include "platform/vcl/label.h"
#include "tools/scoring/TSAlevMain.h"
#include "tests/support/namedpipe.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using TSAlevMain::Scoring;

// Set as the application title in SetUp, expected as the window title, and used by Errors() to
// pick out the message boxes this editor shows.
const QString Caption = QStringLiteral("Talvo's Sypano Advanced Leveler");

// One spin edit with its label, the label's text, the range the edit must accept and the edit's
// top-left corner. The two controls are held as pointers to members, so Edit() can reach them on
// whichever form the fixture has built.
struct Row {
    vcl::TSpinEdit* TSAlevMain::TForm1::*edit;
    vcl::TLabel* TSAlevMain::TForm1::*label;
    const char* caption;
    int min;
    int max;
    QPoint place;
};

using F = TSAlevMain::TForm1;
// The order of the rows is the Tab order checked below and the order of Texts(). There is no row
// for a SpinEdit10. The range test shows the file layout in this order: one byte for each of the
// first eight edits, two bytes for the ninth, one byte for the tenth, a byte not tied to any edit
// at offset 11, then two bytes for each of the last three edits, 18 bytes in all.
const Row Rows[] = {
    {&F::SpinEdit1, &F::Label1, "Bodů za kostku:", -128, 127, {88, 8}},
    {&F::SpinEdit2, &F::Label2, "Bodů za B->B", 0, 255, {88, 32}},
    {&F::SpinEdit3, &F::Label3, "Bodů za A->B", 0, 255, {88, 56}},
    {&F::SpinEdit4, &F::Label4, "Bodů za B->A", 0, 255, {88, 80}},
    {&F::SpinEdit5, &F::Label5, "Bodů za B1", 0, 255, {88, 104}},
    {&F::SpinEdit6, &F::Label6, "Bodů za B2", 0, 255, {88, 128}},
    {&F::SpinEdit7, &F::Label7, "Bodů za B3", 0, 255, {88, 152}},
    {&F::SpinEdit8, &F::Label8, "Bodů za BA", -128, 127, {232, 8}},
    {&F::SpinEdit9, &F::Label9, "Bodů za level", -32768, 32767, {232, 32}},
    {&F::SpinEdit11, &F::Label11, "Bodů za raketu:", -128, 127, {232, 56}},
    {&F::SpinEdit12, &F::Label12, "Bodů za zlato:", 0, 65535, {232, 80}},
    {&F::SpinEdit13, &F::Label13, "Bodů za stříbro:", 0, 65535, {232, 104}},
    {&F::SpinEdit14, &F::Label14, "Bodů za bronz:", 0, 65535, {232, 128}},
};

// Each int is cut to a char, so values such as 0x80 or 0xFF give the same raw byte whether char is
// signed or not.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Scoring is global and is shared with the form. It is reset before each new form is built, so no
// test sees values left by an earlier one.
class ScoringTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The title is set before the form exists and is never changed by the tests, so every box
        // the form shows can be matched against Caption.
        vcl::Application::SetTitle(Caption);
        // The record comes from an all-zero 18-byte array.
        // SavingWithoutOpeningWritesEighteenZeroBytes depends on this reset.
        Scoring = DecodeLevelScoring({});
        form = std::make_unique<TSAlevMain::TForm1>();
        ShowActive(*form);
    }
    void TearDown() override
    {
        // The form is destroyed before the base TearDown runs, so the window does not outlive the
        // fixture's own cleanup.
        form.reset();
        EditorTest::TearDown();
    }

    // Applies the row's pointer to member to the current form.
    vcl::TSpinEdit* Edit(const Row& row) const { return (*form).*row.edit; }
    // Collects the edits' texts in Rows order, so the result can be compared with the list of
    // values typed in that same order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Row& row : Rows)
            texts.push_back(Edit(row)->text().toStdString());
        return texts;
    }
    // The path is queued before the click because the button asks for a file through a dialog. The
    // queued answer is what that dialog returns.
    void Open(const std::string& path)
    {
        Answer(path);
        Click(form->Button1);
    }
    void Save(const std::string& path)
    {
        Answer(path);
        Click(form->Button2);
    }
    // Only boxes shown under the editor's caption count as errors.
    std::vector<std::string> Errors() const { return ErrorTexts(Caption); }

    std::unique_ptr<TSAlevMain::TForm1> form;
};

TEST_F(ScoringTest, TheWindowAsItOpens)
{
    EXPECT_EQ(form->windowTitle(), Caption);
    EXPECT_EQ(form->centralWidget()->size(), QSize(286, 215));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    std::vector<QWidget*> order;
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(Edit(row)->geometry(), QRect(row.place, QSize(49, 22)));
        EXPECT_EQ(Edit(row)->MinValue(), row.min);
        EXPECT_EQ(Edit(row)->MaxValue(), row.max);
        EXPECT_EQ(Edit(row)->text(), QStringLiteral("0"));
        const vcl::TLabel* label = (*form).*row.label;
        EXPECT_EQ(label->text(), QString::fromUtf8(row.caption));
        // Left-column edits sit at x=88 and their labels at x=8. Right-column edits sit at x=232
        // and their labels at x=152. So every label is 80 pixels left of its edit, on the same y.
        EXPECT_EQ(label->pos(), QPoint(row.place.x() == 88 ? 8 : 152, row.place.y()));
        order.push_back(Edit(row));
    }
    EXPECT_EQ(form->Button1->geometry(), QRect(64, 184, 75, 25));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Otevřít..."));
    EXPECT_EQ(form->Button2->geometry(), QRect(144, 184, 75, 25));
    EXPECT_EQ(form->Button2->text(), QStringLiteral("Uložit..."));
    order.push_back(form->Button1);
    order.push_back(form->Button2);
    // For each control this finds the next one Tab would reach and expects it to be the next entry
    // of order. The last control is only a target, never a start.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // Skips any widget that passes its focus to the current control and any widget that Tab
        // cannot reach.
        while (next->focusProxy() == order[i] || !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << i;
    }
}

TEST_F(ScoringTest, SavingWithoutOpeningWritesEighteenZeroBytes)
{
    Save(Path("nic.qvlb"));
    // With no file opened, the all-zero record from SetUp is written as it stands.
    EXPECT_EQ(ReadFile(Path("nic.qvlb")), std::string(18, '\0'));
    EXPECT_TRUE(boxes.empty());
}

// Every field at both ends of its range, typed, saved as bytes and read back.
TEST_F(ScoringTest, TheEndsOfEveryRangeAreWrittenAndReadBack)
{
    // The expected bytes, traced: -128 is 0x80 and 127 is 0x7F. The ninth edit's -32768 is written
    // low byte first as 0x00 0x80, and 32767 as 0xFF 0x7F. The unsigned 16-bit fields give 0x00
    // 0x00 at 0 and 0xFF 0xFF at 65535. Byte 11 stays 0 because no edit writes it.
    const struct {
        bool low;
        std::string bytes;
    } ends[] = {
        {true, Bytes({0x80, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {false, Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x7F, 0x7F, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const auto& end : ends) {
        std::vector<std::string> typed;
        for (const Row& row : Rows) {
            typed.push_back(std::to_string(end.low ? row.min : row.max));
            Type(Edit(row), typed.back());
        }
        Save(Path("konce.qvlb"));
        EXPECT_EQ(ReadFile(Path("konce.qvlb")), end.bytes);
        // Every edit is set to "1" first, so after Open the texts can match the typed values only
        // if they were read back from the file.
        for (const Row& row : Rows)
            Type(Edit(row), "1");
        Open(Path("konce.qvlb"));
        EXPECT_EQ(Texts(), typed);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScoringTest, AnEmptyOrLoneSignSpinEditStoresItsMinimum)
{
    for (const char* text : {"", "-", "+"}) {
        Type(form->SpinEdit1, text);
        Type(form->SpinEdit2, text);
        Type(form->SpinEdit9, text);
        Save(Path("prazdne.qvlb"));
        const std::string bytes = ReadFile(Path("prazdne.qvlb"));
        // Bytes 0 to 2 belong to the first three edits. The first edit's minimum -128 is 0x80. The
        // second edit's minimum is 0, and the third edit was never typed into. Bytes 8 and 9 hold
        // -32768, low byte first.
        EXPECT_EQ(bytes.substr(0, 3), Bytes({0x80, 0, 0})) << text;
        EXPECT_EQ(bytes.substr(8, 2), Bytes({0x00, 0x80})) << text;
        // The save also rewrites the emptied edits, so each one shows its minimum afterwards.
        EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("-128"));
        EXPECT_EQ(form->SpinEdit2->text(), QStringLiteral("0"));
        EXPECT_EQ(form->SpinEdit9->text(), QStringLiteral("-32768"));
    }
}

TEST_F(ScoringTest, ATypedValuePastTheRangeGoesToTheNearerEndWhenAButtonIsClicked)
{
    Type(form->SpinEdit1, "200");
    Type(form->SpinEdit9, "99999");
    Type(form->SpinEdit12, "-5");
    Type(form->SpinEdit14, "70000");   // the focus stays here until the click
    Save(Path("mimo.qvlb"));
    const std::string bytes = ReadFile(Path("mimo.qvlb"));
    // Traced: 200 becomes 127. 99999 becomes 32767, stored as 0xFF 0x7F. -5 becomes 0 at bytes 12
    // and 13. 70000 becomes 65535, stored as 0xFF 0xFF at bytes 16 and 17.
    EXPECT_EQ(uint8_t(bytes[0]), 127);
    EXPECT_EQ(bytes.substr(8, 2), Bytes({0xFF, 0x7F}));
    EXPECT_EQ(bytes.substr(12, 2), Bytes({0, 0}));
    EXPECT_EQ(bytes.substr(16, 2), Bytes({0xFF, 0xFF}));
    // The edit that still had the focus when the button was clicked is clamped as well, and shows
    // the clamped value.
    EXPECT_EQ(form->SpinEdit14->text(), QStringLiteral("65535"));
}

TEST_F(ScoringTest, ThePaddingByteIsKeptFromTheLastRead)
{
    // The expected texts, traced: 0xF6 is -10 as a signed byte. Bytes 8 and 9, 0xCE 0xFF read low
    // byte first, give 0xFFCE, which is -50. Byte 11, 0xAB, is the padding byte. The pairs 200,0
    // and 100,0 and 50,0 give 200, 100 and 50.
    std::string file = Bytes({5, 10, 20, 30, 10, 20, 30, 0xF6, 0xCE, 0xFF, 0xF6, 0xAB, 200, 0, 100, 0, 50, 0});
    Open(WriteFile("body.qvlb", file + "navic za zaznamem"));   // bytes after the 18th are ignored
    EXPECT_EQ(Texts(), (std::vector<std::string>{"5", "10", "20", "30", "10", "20", "30", "-10", "-50", "-10",
                                                  "200", "100", "50"}));
    // The byte that no edit shows is kept only in Scoring.Padding.
    EXPECT_EQ(Scoring.Padding, 0xAB);
    Save(Path("body.qvlb"));
    EXPECT_EQ(ReadFile(Path("body.qvlb")), file);   // exactly 18 bytes, the padding byte kept

    // A short file puts the bytes it holds into the record before it fails; only the padding
    // byte of a later save shows it.
    Open(WriteFile("kratky.qvlb", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x5C, 13})));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Read beyond end of file."});
    // The edits keep the values read from the earlier file, even though the short read changed the
    // record behind them.
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("5"));
    Save(Path("po.qvlb"));
    // Of the 13 bytes the short file put into the record, only byte 11 survives the save. The
    // other bytes are written from the edits' values, which still match the first file.
    file[11] = '\x5C';
    EXPECT_EQ(ReadFile(Path("po.qvlb")), file);
}

TEST_F(ScoringTest, TheDialogsAndANameWithoutAnExtension)
{
    Save(Path("sada"));
    // A name typed without an extension gets ".qvlb" added, and no file of the bare name is
    // created.
    EXPECT_EQ(ReadFile(Path("sada.qvlb")), std::string(18, '\0'));
    EXPECT_FALSE(std::filesystem::exists(Path("sada")));
    WriteFile("jina.qvlb", Bytes({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Open(Path("jina"));
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("7"));
    // The third dialog is cancelled, so Open leaves the values read from jina.qvlb in place. That
    // dialog still counts in the three recorded requests.
    AnswerCancel();
    Click(form->Button1);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("7"));
    ASSERT_EQ(dialogs.size(), 3u);
    for (const vcl::FileDialogRequest& d : dialogs) {
        EXPECT_EQ(d.nameFilter, QStringLiteral("Soubory s bodováním Levelů (*.qvlb)"));
        EXPECT_EQ(d.defaultExt, QStringLiteral("qvlb"));
    }
    // The first request comes from the save and the second from the first open. The cancelled
    // third one is checked only for its filter and extension.
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Uložit soubor"));
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(dialogs[1].title, QStringLiteral("Otevřít soubor"));
}

TEST_F(ScoringTest, EachIOErrorShowsItsTextAndChangesNothing)
{
    Open(WriteFile("body.qvlb", Bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33, 0, 0, 0, 0, 0, 0})));
    // A running program's file refuses writing, to root too. The dialogs add ".qvlb" to a name
    // without an extension, so these files are reached through links of that name.
    const std::string running = Path("running.qvlb");
    // The link points at the running test binary. Its ".qvlb" name means the dialog does not
    // change the path, so the opens and saves below reach the binary itself.
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), running);
    // The expected texts follow these calls in order: a missing file, a missing folder, the
    // running binary, then the same cases for saving.
    Open(Path("chybi.qvlb"));
    Open(Path("neni/chybi.qvlb"));
    Open(running);
    Save(Path("neni/x.qvlb"));
    Save(running);
    std::vector<std::string> expected = {"File not found.", "Invalid filename.", "File access denied.",
                                         "Invalid filename.", "File access denied."};
    // A root process is not held back by permission bits, so the read-only case runs only for
    // other users.
    if (geteuid() != 0) {
        const std::string readOnly = WriteFile("ro.qvlb", std::string(18, '\x01'));
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
        Open(readOnly);
        Save(readOnly);
        // The refused save leaves the read-only file's bytes as they were.
        EXPECT_EQ(ReadFile(readOnly), std::string(18, '\x01'));
        expected.insert(expected.end(), {"File access denied.", "File access denied."});
    }
    EXPECT_EQ(Errors(), expected);
    // After every one of these failures, the edits, the first field and the padding byte still
    // hold what body.qvlb gave them.
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("9"));
    EXPECT_EQ(Scoring.PointsPerBlock, 9);
    EXPECT_EQ(Scoring.Padding, 0x33);

    // A full disk: Scoring holds the spin edits' values, which are not shown again.
    if (std::filesystem::exists("/dev/full")) {
        // Cleared so that Errors() lists only the box from this save.
        boxes.clear();
        std::filesystem::create_symlink("/dev/full", Path("full.qvlb"));
        Type(form->SpinEdit2, "77");
        Save(Path("full.qvlb"));
        EXPECT_EQ(Errors(), std::vector<std::string>{"Disk full."});
        // Scoring takes the edits' values before the write fails, so it holds 77 even though
        // nothing reached the disk.
        EXPECT_EQ(Scoring.PointsBtoB, 77);
    }
}

// A named pipe cannot be opened as a scoring file: it is refused at once, as a file that may
// not be written is, and the window goes on answering.
TEST_F(ScoringTest, ANamedPipeIsRefusedAtOnce)
{
    Open(WriteFile("body.qvlb", Bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33, 0, 0, 0, 0, 0, 0})));
    const std::string pipe = Path("roura.qvlb");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    // A FIFO opened for reading normally waits for a writer. The check is that Open returns
    // without waiting for one.
    EXPECT_TRUE(ReturnsAtOnce(pipe, [&] { Open(pipe); }));
    EXPECT_EQ(Errors(), std::vector<std::string>{"File access denied."});
    EXPECT_EQ(Scoring.PointsPerBlock, 9);
    EXPECT_EQ(Scoring.Padding, 0x33);
    // A later ordinary open still works, so the refused pipe left the window usable.
    Open(WriteFile("jine.qvlb", Bytes({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("7"));
}

// A shipped scoring file, opened, changed, saved, and loaded by the game with its level set.
TEST_F(ScoringTest, AShippedScoringFileChangedReachesTheGame)
{
    // The test needs SYPANO_BIN_DIR set to a folder that holds data/levels/deti.qvl and deti.qvlb.
    const std::string bin = std::getenv("SYPANO_BIN_DIR");
    std::filesystem::create_directories(Path("game/data/levels"));
    std::filesystem::copy_file(bin + "/data/levels/deti.qvl", Path("game/data/levels/deti.qvl"));
    Open(bin + "/data/levels/deti.qvlb");
    ASSERT_TRUE(boxes.empty());
    // Only the first 18 bytes form the record; any bytes after them are not compared.
    const std::string shipped = ReadFile(bin + "/data/levels/deti.qvlb").substr(0, 18);
    Type(form->SpinEdit1, "-3");
    Type(form->SpinEdit9, "-1000");
    Type(form->SpinEdit12, "65535");
    // With no extension given, the file is saved as deti.qvlb next to the copied deti.qvl.
    Save(Path("game/data/levels/deti"));

    // Points the game at the copied folder instead of the one where the program is built.
    misc::ProgramDir = Path("game") + "/";
    spravalevelu::LevelSetName = "deti";
    spravalevelu::LoadLevelSet(false);
    ASSERT_GE(spravalevelu::LevelCount, 10);
    for (int L = 1; L <= spravalevelu::LevelCount; ++L) {
        const TLevel& level = spravalevelu::Levels[L];
        EXPECT_EQ(level.PointsPerBlock, -3);
        // With -1000 typed, the test expects level L's bonus to be 1000·L cut to 16 bits: 1000 for
        // level 1 and 10000 for level 10.
        EXPECT_EQ(level.LevelBonus, uint16_t(1000 * L));
        EXPECT_EQ(level.PointsGold, 65535);
    }
    // Fields that were not typed must keep their shipped values, so the shipped record is decoded
    // and two of those fields are compared.
    std::array<uint8_t, 18> unchanged{};
    std::copy(shipped.begin(), shipped.end(), unchanged.begin());
    const TLevelScoring before = DecodeLevelScoring(unchanged);
    EXPECT_EQ(spravalevelu::Levels[1].PointsBtoB, before.PointsBtoB);
    EXPECT_EQ(spravalevelu::Levels[1].PointsBronze, before.PointsBronze);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
