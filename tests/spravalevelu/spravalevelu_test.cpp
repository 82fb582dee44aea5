// Loading level sets: the line layout, the conversions, the scoring file and the boxes shown.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/filesteps.h"
#include "platform/vcl/application.h"
#include "shared/scrambledtext.h"
#include "tests/support/namedpipe.h"
#include "tests/support/tempfolder.h"

using spravalevelu::Levels;
using spravalevelu::LevelCount;
using spravalevelu::LoadLevelSet;
using Lines = std::vector<std::string>;

namespace {

// The exact text of the box for a set file that is not found. The two sentences are joined by a
// bare '\r'.
const QString missingText = QStringLiteral(
    "Nebyl nalezen požadovaný soubor s levely, zkuste vybrat jiný\r"
    "Pokud se tato chyba vyskytla při spouštění, zkontrolujte instalaci.");
// WarningShown looks for this text. It is the box for a set whose line count does not fit whole
// levels.
const QString wrongFormatText =
    QStringLiteral("Soubor s levely má nesprávný formát. Uvidíme, jestli půjde hrát...");

// The eight lines of one level.
Lines Level(const std::string& word, const std::string& answerLine = "1100",
            const std::string& blocks = "30")
{
    // The seventh line is the answer line. Its first character is the correct answer and what
    // follows is the points, so "1100" gives answer 1 and 100 points. The eighth line is the
    // blocks. The last two answers are left empty.
    return {word, "Otázka?", "ano", "ne", "", "", answerLine, blocks};
}

// Levels joined by separator lines; the last one has none.
Lines Set(const std::vector<Lines>& levels)
{
    // A separator goes only between levels, so n levels take 9n − 1 lines: two levels take 17.
    Lines lines;
    for (const Lines& level : levels) {
        if (!lines.empty())
            lines.push_back("----");
        lines.insert(lines.end(), level.begin(), level.end());
    }
    return lines;
}

// N lines in the layout of the levels they make up.
Lines LinesOfCount(std::size_t n)
{
    // Only the position within each group of nine matters here. The word is at 0, the answer line
    // at 6 and the blocks at 7. Every other line, the separator's place at 8 among them, is "x".
    // The 899-line case still loads with no warning, so the loader does not read what a separator
    // says.
    Lines lines;
    for (std::size_t i = 0; i < n; ++i) {
        switch (i % 9) {
        case 0: lines.push_back("W" + std::to_string(i / 9 + 1)); break;
        case 6: lines.push_back("2100"); break;
        case 7: lines.push_back("20"); break;
        default: lines.push_back("x"); break;
        }
    }
    return lines;
}

// The scrambled form written byte by byte here, apart from the shared writer.
std::string HandScrambled(const Lines& lines)
{
    // Each byte is XORed with the shared scramble byte, and every line, the last one too, ends in
    // CR LF. Built by hand like this, the bytes can hold a NUL between lines, which a line list
    // cannot.
    std::string bytes;
    for (const std::string& line : lines) {
        for (char ch : line)
            bytes += static_cast<char>(static_cast<uint8_t>(ch) ^ TextScrambleByte);
        bytes += "\r\n";
    }
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Trunc makes each write in a loop replace the file's earlier content rather than leave a
    // longer tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class LevelSetTest : public ::testing::Test {
protected:
    TempFolder root;
    std::filesystem::path levels;
    std::vector<vcl::MessageBoxRequest> boxes;

    void SetUp() override
    {
        // The loader looks for sets in data/levels under ProgramDir. SetPath and ScoringPath build
        // their paths on this folder.
        levels = root.Path("data/levels");
        std::filesystem::create_directories(levels);
        misc::ProgramDir = root.Path("");   // the folder with a trailing '/'
        spravalevelu::LevelSetName = "sada";
        // Every record and the count are cleared because a load keeps the records above its new
        // count. Without this, one test's levels would still be there in the next.
        for (TLevel& level : Levels)
            level = TLevel{};
        LevelCount = 0;
        // Every box is recorded in order and answered with OK at once, so no dialog waits for a
        // user.
        vcl::SetMessageBoxHook([this](const vcl::MessageBoxRequest& box) {
            boxes.push_back(box);
            return vcl::IDOK;
        });
    }

    void TearDown() override
    {
        // The hook's lambda holds this fixture. It must be removed before the fixture goes, or a
        // later box would be written into a vector that no longer exists.
        vcl::SetMessageBoxHook({});
    }

    std::filesystem::path SetPath() const { return levels / (spravalevelu::LevelSetName + ".qvl"); }
    std::filesystem::path ScoringPath() const { return levels / (spravalevelu::LevelSetName + ".qvlb"); }

    void WriteSet(const Lines& lines) { WriteBytes(SetPath(), ScrambleText(lines, TextScrambleByte)); }

    void WriteScoring(const TLevelScoring& s, uint8_t padding = 0)
    {
        auto bytes = EncodeLevelScoring(s);
        // Byte 11 of the encoded record is the padding. The test that passes 0xFF shows that the
        // loader never reads it.
        bytes[11] = padding;
        WriteBytes(ScoringPath(), std::string(bytes.begin(), bytes.end()));
    }

    bool WarningShown() const
    {
        // A box counts as the warning only if its text, its "Chyba" caption and its
        // warning-plus-OK flags all match.
        for (const auto& box : boxes)
            if (box.text == wrongFormatText && box.caption == "Chyba" &&
                box.flags == (vcl::MB_ICONWARNING | vcl::MB_OK))
                return true;
        return false;
    }

    // A record that a previous load could have left.
    static TLevel OldRecord()
    {
        // Each value differs from anything a load writes, so a test can see which fields a failed
        // load left as they were.
        TLevel old;
        old.LevelWord = "OLD";
        old.CorrectAnswer = 7;
        old.AnswerPoints = 888;
        old.Blocks = 999;
        old.FallInterval = 123;
        return old;
    }
};

} // namespace

// A count of 9n − 1 lines loads n levels with no warning. Any other count loads (lines + 1) / 9
// whole levels, cut off at 100, and warns: 18 lines give 19 / 9 = 2, 7 lines give 0, 907 lines
// give 100.
TEST_F(LevelSetTest, LineCountGivesTheLevelsAndTheWarning)
{
    struct {
        std::size_t lines;
        int levels;
        bool warning;
    } cases[] = {
        {8, 1, false}, {17, 2, false}, {18, 2, true}, {9, 1, true}, {7, 0, true}, {0, 0, true},
        {899, 100, false}, {907, 100, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.lines << " lines");
        boxes.clear();
        WriteSet(LinesOfCount(t.lines));
        LoadLevelSet(true);
        EXPECT_EQ(LevelCount, t.levels);
        EXPECT_EQ(WarningShown(), t.warning);
        // The summary is the last box even when no level loaded, after the warning if there was
        // one.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().caption, "Informace") << "the summary follows the warning";
        EXPECT_TRUE(boxes.back().text.contains(QStringLiteral(" načteno %1 úrovní.").arg(t.levels)));
        if (t.levels > 0) {
            // Records count from 1, so the last level loaded sits at the index equal to the count.
            EXPECT_EQ(Levels[t.levels].LevelWord, "W" + std::to_string(t.levels));
        }
    }
}

TEST_F(LevelSetTest, MoreLevelsThanTheGameHoldsLoadTheFirstHundred)
{
    // 908 lines are 101 complete levels. Only the first 100 fit, and the warning is shown.
    WriteSet(LinesOfCount(9 * 101 - 1));   // 101 well-formed levels
    LoadLevelSet(false);
    EXPECT_EQ(LevelCount, 100);
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(Levels[100].LevelWord, "W100");
    // The last of 100 levels has an interval of 100, the same as FallIntervalOf(100, 100) gives
    // below.
    EXPECT_EQ(Levels[100].FallInterval, 100);
    EXPECT_EQ(Levels[0].LevelWord, "") << "record 0 stays unused";
}

// At most three characters after the first are taken as the points: "31234" gives 123. The points
// and the blocks are each cut to 16 bits: "-99" is 65536 − 99 = 65437, "70000" is 70000 − 65536 =
// 4464. Leading spaces, "$" and "0x" hex are taken as well.
TEST_F(LevelSetTest, LevelFieldsAreConvertedFromTheirLines)
{
    struct {
        std::string line7, line8;
        uint8_t correct;
        uint16_t points, blocks;
    } cases[] = {
        {"2150", "30", 2, 150, 30},
        {"1005", "30", 1, 5, 30},
        {"31234", "30", 3, 123, 30},
        {"150", "30", 1, 50, 30},
        {"47", "30", 4, 7, 30},
        {"0999", "30", 0, 999, 30},   // no answer is then right
        {"9000", "30", 9, 0, 30},
        {"1-99", "30", 1, 65437, 30},   // low 16 bits
        {"1$FF", "30", 1, 255, 30},
        {"2 10", "  25", 2, 10, 25},
        {"2100", "70000", 2, 100, 4464},
        {"2100", "-1", 2, 100, 65535},
        {"2100", "$10", 2, 100, 16},
        {"2100", "0x10", 2, 100, 16},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.line7 + " / " + t.line8);
        WriteSet(Set({Level("PES", t.line7, t.line8)}));
        LoadLevelSet(false);
        EXPECT_EQ(Levels[1].CorrectAnswer, t.correct);
        EXPECT_EQ(Levels[1].AnswerPoints, t.points);
        EXPECT_EQ(Levels[1].Blocks, t.blocks);
    }
    EXPECT_EQ(Levels[1].LevelWord, "PES");
    EXPECT_EQ(Levels[1].Question, "Otázka?");
    EXPECT_EQ(Levels[1].Answer2, "ne");
    EXPECT_EQ(Levels[1].Answer4, "");
    // Nothing was wrong with the set and the load was asked for no summary, so no box at all.
    EXPECT_TRUE(boxes.empty());
}

// Fields are written in order, and the first one that fails to convert ends the load with that
// error. Fields before it are set and fields after it keep the old record's values: with "21x0"
// the answer becomes 2 but the points stay 888.
TEST_F(LevelSetTest, ConversionErrorEndsTheLoadAtItsField)
{
    struct {
        std::string line7, line8, message;
        uint8_t correct;
        uint16_t points;
    } cases[] = {
        {"x150", "30", "'x' is not a valid integer value", 7, 888},
        {"2", "30", "'' is not a valid integer value", 2, 888},   // no points text
        {"", "30", "'' is not a valid integer value", 7, 888},
        {"21x0", "30", "'1x0' is not a valid integer value", 2, 888},
        {"2150", "ten", "'ten' is not a valid integer value", 2, 150},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.line7 + " / " + t.line8);
        for (int L = 1; L <= 3; ++L)
            Levels[L] = OldRecord();
        // The count is set high beforehand. Ending at 2 shows the count is already set to the
        // level being read when the error comes, not left at its old value.
        LevelCount = 5;
        boxes.clear();
        WriteSet(Set({Level("JEDNA"), Level("DVA", t.line7, t.line8)}));
        try {
            LoadLevelSet(true);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), t.message);
        }
        // FallInterval stays at the old 123 even though the count changed, so a failed load does
        // not recompute it.
        EXPECT_EQ(LevelCount, 2);
        EXPECT_EQ(Levels[1].LevelWord, "JEDNA");
        EXPECT_EQ(Levels[1].Blocks, 30);
        EXPECT_EQ(Levels[2].LevelWord, "DVA");
        EXPECT_EQ(Levels[2].CorrectAnswer, t.correct);
        EXPECT_EQ(Levels[2].AnswerPoints, t.points);
        EXPECT_EQ(Levels[2].Blocks, 999);
        EXPECT_EQ(Levels[2].FallInterval, 123);
        EXPECT_EQ(Levels[3].LevelWord, "OLD");
        EXPECT_TRUE(boxes.empty()) << "no summary";
    }
}

TEST_F(LevelSetTest, NulAmongTheStoredBytesEndsTheText)
{
    // Texts in Windows-1250: "Kolik je 2×2?" with × as 0xD7.
    const Lines first = {"KOLO", "Kolik je 2\xD7" "2?", "4", "5", "", "", "1050", "12"};
    std::string bytes = HandScrambled(first);
    // The loader reads the text only up to this NUL. What follows never counts, and the eight
    // lines before it are 9·1 − 1, so there is no warning.
    bytes += '\0';
    bytes += HandScrambled(Lines{"----"}) + HandScrambled(Level("DRUHY"));   // would be level 2
    WriteBytes(SetPath(), bytes);
    LoadLevelSet(false);
    EXPECT_EQ(LevelCount, 1);
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(Levels[1].LevelWord, "KOLO");
    // The literal is split so that the hex escape ends after D7. Written as one, "\xD72" would be
    // read as a single longer escape.
    EXPECT_EQ(Levels[1].Question, "Kolik je 2\xD7" "2?");
    EXPECT_EQ(Levels[1].AnswerPoints, 50);
    EXPECT_EQ(Levels[1].Blocks, 12);
}

TEST_F(LevelSetTest, SummaryNamesTheSetAndTheScoringRules)
{
    // The byte 0xE1 comes back in the box as "á", so the set's name is turned from Windows-1250
    // into the box's text.
    spravalevelu::LevelSetName = "lehk\xE1";   // "lehká" in Windows-1250
    WriteSet(Set({Level("A"), Level("B")}));
    LoadLevelSet(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Ze souboru \"lehká.qvl\" bylo v pořádku načteno 2 úrovní.\r"
                                            "Pravidla bodování zůstávají standardní."));
    EXPECT_EQ(boxes[0].caption, "Informace");
    EXPECT_EQ(boxes[0].flags, vcl::MB_ICONINFORMATION | vcl::MB_OK);

    boxes.clear();
    // With a scoring file present, the summary's second sentence names that file instead of saying
    // the rules stay the default.
    WriteScoring(TLevelScoring{});
    LoadLevelSet(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Ze souboru \"lehká.qvl\" bylo v pořádku načteno 2 úrovní.\r"
                                            "Dále byla ze souboru \"lehká.qvlb\" načtena pravidla bodování."));

    boxes.clear();
    // A load asked for no summary, with a well-formed set, shows no box.
    LoadLevelSet(false);
    EXPECT_TRUE(boxes.empty());
}

// The summary looks at the scoring file once more when it is shown: a file that appeared or
// went while the format warning stood open is told as it is now.
TEST_F(LevelSetTest, SummaryTestsTheScoringFileAgainAfterTheWarning)
{
    // Seven lines are no level and always raise the warning, which is where the hook changes the
    // scoring file.
    WriteSet(LinesOfCount(7));   // no level, and the warning
    for (const bool presentAtFirst : {false, true}) {
        SCOPED_TRACE(presentAtFirst ? "scoring file removed" : "scoring file added");
        if (presentAtFirst)
            WriteScoring(TLevelScoring{});
        else
            std::filesystem::remove(ScoringPath());
        boxes.clear();
        // While the warning box is up, the hook flips whether the scoring file is there. The
        // summary that follows must report the file as it is after the flip.
        vcl::SetMessageBoxHook([&](const vcl::MessageBoxRequest& box) {
            boxes.push_back(box);
            if (box.text == wrongFormatText) {
                if (presentAtFirst)
                    std::filesystem::remove(ScoringPath());
                else
                    WriteScoring(TLevelScoring{});
            }
            return vcl::IDOK;
        });
        LoadLevelSet(true);
        ASSERT_EQ(boxes.size(), 2u);
        // The default-rules sentence is expected only where the file was there at first and then
        // removed during the warning.
        EXPECT_EQ(boxes[1].text.endsWith(QStringLiteral("Pravidla bodování zůstávají standardní.")), presentAtFirst)
            << boxes[1].text.toStdString();
    }
}

// With no set file, only the error box appears. The count, the records and the set's name are all
// left as they were.
TEST_F(LevelSetTest, MissingSetShowsOnlyTheErrorBoxAndChangesNothing)
{
    Levels[1] = OldRecord();
    LevelCount = 4;
    spravalevelu::LevelSetName = "zadna";
    LoadLevelSet(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, missingText);
    EXPECT_EQ(boxes[0].caption, "Chyba");
    EXPECT_EQ(boxes[0].flags, vcl::MB_ICONERROR | vcl::MB_OK);
    EXPECT_EQ(LevelCount, 4);
    EXPECT_EQ(Levels[1].LevelWord, "OLD");
    EXPECT_EQ(spravalevelu::LevelSetName, "zadna");
}

TEST_F(LevelSetTest, UnreadableScoringFileEndsTheLoadBeforeAnyChange)
{
    WriteSet(Set({Level("NOVA")}));
    Levels[1] = OldRecord();
    LevelCount = 4;
    auto expectUnchanged = [&] {
        EXPECT_EQ(LevelCount, 4);
        EXPECT_EQ(Levels[1].LevelWord, "OLD");
        EXPECT_TRUE(boxes.empty());
    };
    for (std::size_t size : {std::size_t{0}, std::size_t{17}}) {
        SCOPED_TRACE(size);
        // Files of 0 and of 17 bytes are both refused with a read past the end. The records are
        // untouched and no box appears, so the scoring file is read before anything else changes.
        WriteBytes(ScoringPath(), std::string(size, '\x05'));
        try {
            LoadLevelSet(true);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EInOutError& e) {
            EXPECT_EQ(std::string(e.what()), "Read beyond end of file");
        }
        expectUnchanged();
    }

    // A file that cannot be read either: another program holds it locked.
    WriteScoring(TLevelScoring{});
    // While this second descriptor holds an exclusive flock on the file, the load must fail with
    // access denied and change nothing.
    const int other = ::open(ScoringPath().c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    try {
        LoadLevelSet(true);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "File access denied");
    }
    ::close(other);
    expectUnchanged();
}

// The game only reads the scoring file: one that cannot be opened for writing (a game
// installed in a read-only folder) is read all the same, and the game can start.
TEST_F(LevelSetTest, ScoringFileThatCannotBeWrittenIsRead)
{
    WriteSet(Set({Level("NOVA")}));
    // Even root cannot open a running executable for writing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::create_symlink(exe, ScoringPath());
    // ReadLevelScoringFile throws on this file, but LoadLevelSet goes on: the loader falls back to
    // reading alone.
    EXPECT_THROW(ReadLevelScoringFile(ScoringPath()), rtl::EInOutError) << "the scoring editor's own rule";
    ASSERT_NO_THROW(LoadLevelSet(false));
    std::array<uint8_t, LevelScoringSize> head{};
    std::ifstream(exe, std::ios::binary).read(reinterpret_cast<char*>(head.data()), head.size());
    // The scoring then expected is the first LevelScoringSize bytes of the executable, decoded by
    // the same decoder.
    const TLevelScoring fromExe = DecodeLevelScoring(head);
    EXPECT_EQ(LevelCount, 1);
    EXPECT_EQ(Levels[1].PointsPerBlock, fromExe.PointsPerBlock);
    EXPECT_EQ(Levels[1].PointsBronze, fromExe.PointsBronze);

    // A read-only file system refuses every open for writing.
    std::filesystem::remove(ScoringPath());
    TLevelScoring s;
    s.PointsGold = 1234;
    WriteScoring(s);
    // The hook fails only the read-write open, with EROFS. A zero lets every other step go ahead.
    // It is removed again right after the load.
    rtl::SetFileStepHook([](rtl::FileStep step, const std::string&) { return step == rtl::FileStep::OpenReadWrite ? EROFS : 0; });
    EXPECT_NO_THROW(LoadLevelSet(false));
    rtl::SetFileStepHook({});
    EXPECT_EQ(Levels[1].PointsGold, 1234);
    EXPECT_TRUE(boxes.empty());
}

// A named pipe in the place of a set's file is never waited on. One there from the start is no
// file; one put there between the look for the file and its open cannot be opened.
TEST_F(LevelSetTest, ANamedPipeInAFilesPlaceIsNeverWaitedOn)
{
    const std::string set = SetPath().string();
    const std::string scoring = ScoringPath().string();
    ASSERT_TRUE(MakeNamedPipe(set));
    // A pipe in the set's place from the start counts as a missing set, and only the error box
    // appears.
    EXPECT_TRUE(ReturnsAtOnce(set, [] { LoadLevelSet(false); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, missingText);
    std::filesystem::remove(set);
    WriteSet(Set({Level("NOVA")}));
    ASSERT_TRUE(MakeNamedPipe(scoring));
    // A pipe in the scoring file's place is ignored: the level loads with the default scoring.
    EXPECT_TRUE(ReturnsAtOnce(scoring, [] { LoadLevelSet(false); }));
    EXPECT_EQ(LevelCount, 1);
    EXPECT_EQ(Levels[1].PointsGold, 200) << "the defaults";
    std::filesystem::remove(scoring);

    // The scoring file is opened first; that is when either file turns into a pipe.
    for (const std::string& swapped : {scoring, set}) {
        SCOPED_TRACE(swapped);
        WriteSet(Set({Level("NOVA")}));
        WriteScoring(TLevelScoring{});
        // At the moment the scoring file is opened read-write, the swapped path is replaced by a
        // pipe. The expected errors show the set is opened only after that step: the scoring pipe
        // gives access denied, the set pipe "Not a regular file".
        rtl::SetFileStepHook([&](rtl::FileStep step, const std::string& path) {
            if (step == rtl::FileStep::OpenReadWrite && path == scoring) {
                std::filesystem::remove(swapped);
                EXPECT_TRUE(MakeNamedPipe(swapped));
            }
            return 0;
        });
        std::string error;
        EXPECT_TRUE(ReturnsAtOnce(swapped, [&] {
            try {
                LoadLevelSet(false);
            } catch (const rtl::Exception& e) {
                error = e.what();
            }
        }));
        rtl::SetFileStepHook({});
        EXPECT_EQ(error, swapped == scoring ? "File access denied" : "Cannot open file \"" + set + "\". Not a regular file");
        std::filesystem::remove(swapped);
    }
}

TEST_F(LevelSetTest, ScoringFileReachesEveryLevel)
{
    TLevelScoring s;
    // Each field gets its own value, with the ends of the small ranges included, so a mix-up
    // between fields or a cut value would show on every level.
    s.PointsPerBlock = -2;
    s.PointsBtoB = 11;
    s.PointsAtoB = 12;
    s.PointsBtoA = 13;
    s.PointsB1 = 14;
    s.PointsB2 = 15;
    s.PointsB3 = 255;
    s.PointsBA = 9;
    // A positive PointsLevel goes into LevelBonus unchanged at every level, as the 100 rows of the
    // bonus table also show.
    s.PointsLevel = 300;
    s.PointsRocket = -128;
    s.PointsGold = 60000;
    s.PointsSilver = 2;
    s.PointsBronze = 3;
    WriteScoring(s, 0xFF);   // the padding byte is never read
    WriteSet(Set({Level("A"), Level("B"), Level("C")}));
    LoadLevelSet(false);
    for (int L = 1; L <= 3; ++L) {
        SCOPED_TRACE(L);
        const TLevel& level = Levels[L];
        EXPECT_EQ(level.PointsPerBlock, -2);
        EXPECT_EQ(level.PointsBtoB, 11);
        EXPECT_EQ(level.PointsAtoB, 12);
        EXPECT_EQ(level.PointsBtoA, 13);
        EXPECT_EQ(level.PointsB1, 14);
        EXPECT_EQ(level.PointsB2, 15);
        EXPECT_EQ(level.PointsB3, 255);
        EXPECT_EQ(level.PointsBA, 9);
        EXPECT_EQ(level.PointsRocket, -128);
        EXPECT_EQ(level.PointsGold, 60000);
        EXPECT_EQ(level.PointsSilver, 2);
        EXPECT_EQ(level.PointsBronze, 3);
        EXPECT_EQ(level.LevelBonus, 300);
    }
}

TEST_F(LevelSetTest, NoScoringFileGivesTheDefaults)
{
    std::vector<Lines> seven;
    for (int L = 1; L <= 7; ++L)
        seven.push_back(Level("L" + std::to_string(L)));
    WriteSet(Set(seven));
    LoadLevelSet(false);
    ASSERT_EQ(LevelCount, 7);
    for (int L : {1, 7}) {
        const TLevel& level = Levels[L];
        EXPECT_EQ(level.PointsPerBlock, 1);
        EXPECT_EQ(level.PointsBtoB, 10);
        EXPECT_EQ(level.PointsAtoB, 20);
        EXPECT_EQ(level.PointsBtoA, 30);
        EXPECT_EQ(level.PointsB1, 10);
        EXPECT_EQ(level.PointsB2, 20);
        EXPECT_EQ(level.PointsB3, 30);
        EXPECT_EQ(level.PointsBA, -10);
        EXPECT_EQ(level.PointsRocket, -10);
        EXPECT_EQ(level.PointsGold, 200);
        EXPECT_EQ(level.PointsSilver, 100);
        EXPECT_EQ(level.PointsBronze, 50);
        // The default bonus grows by 50 with each level number, as a PointsLevel of −50 does in
        // the bonus table below.
        EXPECT_EQ(level.LevelBonus, 50 * L);
    }
}

TEST_F(LevelSetTest, ReloadKeepsTheRecordsAboveTheNewCount)
{
    auto levelsOf = [](const std::string& prefix, int count) {
        std::vector<Lines> set;
        for (int L = 1; L <= count; ++L)
            set.push_back(Level(prefix + std::to_string(L)));
        return Set(set);
    };
    WriteSet(levelsOf("A", 10));
    LoadLevelSet(false);
    WriteSet(levelsOf("B", 5));
    LoadLevelSet(false);
    // The five new levels replace records 1 to 5. Records 6 to 10 keep the earlier set's words and
    // intervals, and record 11 was never written.
    EXPECT_EQ(LevelCount, 5);
    EXPECT_EQ(Levels[5].LevelWord, "B5");
    // Level 5, now the last, gets 50, as record 10 did when it was last of ten.
    EXPECT_EQ(Levels[5].FallInterval, 50);
    EXPECT_EQ(Levels[6].LevelWord, "A6");
    EXPECT_EQ(Levels[10].LevelWord, "A10");
    EXPECT_EQ(Levels[10].FallInterval, 50);
    EXPECT_EQ(Levels[11].LevelWord, "");
}

// A negative PointsLevel p gives −p times the level number, cut to 16 bits. Zero and positive
// values are used as they are. −1000 at level 66 is 66000 − 65536 = 464, and −32768 at level 2 is
// 65536, which wraps to 0.
TEST(LevelRecords, LevelBonusFromPointsLevel)
{
    struct {
        int16_t pointsLevel;
        int L;
        uint16_t bonus;
    } cases[] = {
        {-50, 1, 50}, {-50, 7, 350}, {0, 1, 0}, {0, 9, 0}, {100, 1, 100}, {100, 9, 100},
        {-1000, 66, 464}, {-32768, 2, 0}, {32767, 3, 32767},
    };
    for (const auto& t : cases) {
        TLevelScoring s;
        s.PointsLevel = t.pointsLevel;
        TLevel level;
        spravalevelu::ApplyScoring(level, s, t.L);
        EXPECT_EQ(level.LevelBonus, t.bonus) << t.pointsLevel << " at level " << t.L;
    }
}

// For nine levels the interval falls by 50 a level: level 2 of 9 is 50 × 8 = 400. Larger sets do
// not keep that step: level 1 of 10 is 455, not 500, and the last of 100 is 100.
TEST(LevelRecords, FallIntervalShrinksToTheLastLevel)
{
    struct {
        int L, count;
        uint16_t interval;
    } cases[] = {
        {1, 1, 50}, {1, 9, 450}, {2, 9, 400}, {9, 9, 50}, {1, 10, 455}, {10, 10, 50},
        {1, 100, 496}, {100, 100, 100}, {91, 91, 136},
    };
    for (const auto& t : cases)
        EXPECT_EQ(spravalevelu::FallIntervalOf(t.L, t.count), t.interval)
            << "level " << t.L << " of " << t.count;
}
