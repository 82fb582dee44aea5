/*
 * Runs the level tool named by SYPANO_LEVEL_BUILDER as a child process and checks its two modes.
 * "levels" turns a key and a source of key: value entries into a scrambled level file; "scoring"
 * turns a text list of scoring values into the binary record. Good sources are read back with the
 * shared readers. Bad ones must end with exit code 1, a message that names the file, line and
 * level, and no output file.
 */
#include "platform/rtl/files.h"
#include "platform/rtl/textfile.h"
#include "shared/levelscoring.h"
#include "shared/scrambledtext.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// exitCode stays -1 unless the tool exits normally; errors collects everything the tool wrote to
// standard error.
struct ToolResult {
    int exitCode = -1;
    std::string errors;
};

// Runs the level tool with `args` and collects what it writes to standard error.
ToolResult RunTool(const std::vector<std::string>& args)
{
    const char* tool = std::getenv("SYPANO_LEVEL_BUILDER");
    if (tool == nullptr)
        throw std::runtime_error("SYPANO_LEVEL_BUILDER is not set");
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard error becomes the pipe's write end, and both original descriptors
        // are then closed so only that copy stays open.
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // argv starts with the tool's path, as execv expects, and ends with the null pointer
        // pushed below.
        std::vector<char*> argv{const_cast<char*>(tool)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(tool, argv.data());
        // This line is reached only if execv failed; _exit skips atexit handlers and the stdio
        // buffers copied from the parent, and 127 then shows up as the exit code.
        _exit(127);
    }
    // The parent must close its write end, or read would never return end of file, since a writer
    // would still be open.
    close(pipeFds[1]);
    ToolResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.errors.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A tool killed by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The level has seven lines and only two answers, so answers 3 and 4 are left out.
const std::string GoodLevel = "word: KOCKA\n"
                              "question: Které zvíře mňouká?\n"
                              "answer: Pes\n"
                              "answer: Kočka\n"
                              "right: 2\n"
                              "points: 150\n"
                              "blocks: 80\n";

// A set whose first level is good and whose second is GoodLevel with `from` replaced by `to`.
std::string WithBadSecondLevel(const std::string& from, const std::string& to)
{
    std::string second = GoodLevel;
    // Only the first occurrence of from is replaced.
    second.replace(second.find(from), from.size(), to);
    return GoodLevel + "\n# the second level\n" + second;
}

TEST(LevelTool, BuildsAScrambledSetThatReadsBack)
{
    TempFolder dir;
    // A leading UTF-8 byte order mark and a CR LF comment line must both be accepted; the set
    // holds three levels, the last with a two-word name.
    const std::string source = dir.Write("ok.levels", "\xEF\xBB\xBF# a comment\r\n" + GoodLevel + "\n\n" +
                                                          WithBadSecondLevel("word: KOCKA", "word: MLECNA DRAHA"));
    const std::string output = dir.Path("ok.qvl");
    const ToolResult result = RunTool({"levels", "200", source, output});
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    const std::vector<std::string> lines = ReadScrambledText(output, 200);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "KOCKA");
    // The literal is split after \xF8 because a following e would otherwise extend the hex escape.
    EXPECT_EQ(lines[1], "Kter\xE9 zv\xED\xF8" "e m\xF2ouk\xE1?");
    EXPECT_EQ(lines[3], "Ko\xE8ka");
    // Answers 3 and 4 were not given, so they are stored as empty lines.
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "");
    // Right answer 2 and points 150 are written together on one line.
    EXPECT_EQ(lines[6], "2150");
    EXPECT_EQ(lines[7], "80");
    EXPECT_EQ(lines[18], "MLECNA DRAHA");
    const std::string bytes = rtl::LoadFileBytes(output);
    // The last line also ends in CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(LevelTool, RefusesSourcesTheGameCouldNotPlay)
{
    struct Case {
        std::string from, to;
        std::string message;
    };
    // The second level starts at line 10 of the fixture; its entries follow line by line.
    const Case cases[] = {
        {"word: KOCKA", "word:", "bad.levels:10: level 2: the word is empty"},
        {"word: KOCKA", "word: ABCDEFGHIJKLM", "bad.levels:10: level 2: the word \"ABCDEFGHIJKLM\" is longer than 12 characters"},
        {"word: KOCKA", "word: Kocka", "level 2: the word \"Kocka\" holds a character other than A-Z and space"},
        {"word: KOCKA", "word: KOČKA", "level 2: the word \"KOČKA\" holds a character other than A-Z and space"},
        {"word: KOCKA", "word: KO-KA", "other than A-Z and space"},
        {"mňouká?", "mňouká ☺?", "bad.levels:11: level 2: the question holds a character outside Windows-1250"},
        {"answer: Pes", "answer: Pes ∞", "bad.levels:12: level 2: answer 1 holds a character outside Windows-1250"},
        {"answer: Pes\nanswer: Kočka\n", "", "level 2: no answer offered"},
        {"answer: Pes\n", "answer: A\nanswer: B\nanswer: C\nanswer: D\n", "level 2: more than four answers"},
        {"right: 2", "right: 3", "bad.levels:14: level 2: right answer \"3\" is not among the 2 answers offered"},
        {"right: 2", "right: 0", "right answer \"0\" is not among the 2 answers offered"},
        {"right: 2", "right: x", "right answer \"x\" is not among"},
        {"points: 150", "points: 1000", "bad.levels:15: level 2: points \"1000\" must be a number from 0 to 999"},
        {"points: 150", "points: -1", "points \"-1\" must be a number from 0 to 999"},
        {"blocks: 80", "blocks: 0", "bad.levels:16: level 2: blocks \"0\" must be a number from 1 to 65535"},
        {"blocks: 80", "blocks: 65536", "blocks \"65536\" must be a number from 1 to 65535"},
        {"blocks: 80", "blocks: lots", "blocks \"lots\" must be"},
        {"blocks: 80\n", "", "level 2: no \"blocks\""},
        {"points: 150", "points: 150\npoints: 200", "level 2: \"points\" given twice"},
        {"points: 150", "bonus: 150", "level 2: unknown key \"bonus\""},
        {"points: 150", "points 150", "bad.levels:15: expected \"key: value\""},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string source = dir.Write("bad.levels", WithBadSecondLevel(c.from, c.to));
        const std::string output = dir.Path("bad.qvl");
        // Key 31 forbids only control bytes that the fixture never holds, so only the planted
        // fault can cause the refusal.
        const ToolResult result = RunTool({"levels", "31", source, output});
        EXPECT_EQ(result.exitCode, 1) << c.to;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot: " << result.errors;
        EXPECT_FALSE(rtl::FileExists(output)) << c.to;
    }
}

// With key 'q' the characters 'q', '{' (q ^ 10) and '|' (q ^ 13) would be stored as NUL, LF and CR.
TEST(LevelTool, RefusesCharactersTheKeyCannotStore)
{
    for (const std::string ch : {"q", "{", "|"}) {
        TempFolder dir;
        const std::string source = dir.Write("k.levels", WithBadSecondLevel("mňouká?", "mňouká " + ch + "?"));
        const ToolResult result = RunTool({"levels", "113", source, dir.Path("k.qvl")});
        EXPECT_EQ(result.exitCode, 1);
        // The cast to unsigned char keeps the printed code from going negative.
        EXPECT_NE(result.errors.find("level 2: the question holds character code " +
                                     std::to_string(static_cast<unsigned char>(ch[0])) +
                                     ", which the scramble key 113 cannot store"),
                  std::string::npos)
            << result.errors;
    }
}

TEST(LevelTool, RefusesAnEmptySetABadKeyAndAMissingSource)
{
    TempFolder dir;
    const std::string empty = dir.Write("empty.levels", "# nothing here\n\n");
    // A source with only a comment and blank lines holds no level, and key 256 is one past what a
    // byte can hold.
    EXPECT_NE(RunTool({"levels", "31", empty, dir.Path("e.qvl")}).errors.find("empty.levels: no level"), std::string::npos);
    EXPECT_NE(RunTool({"levels", "256", empty, dir.Path("e.qvl")}).errors.find("the scramble key \"256\" must be a number from 0 to 255"),
              std::string::npos);
    const ToolResult missing = RunTool({"levels", "31", dir.Path("none.levels"), dir.Path("e.qvl")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("Cannot open file"), std::string::npos);
    // Too few arguments give exit code 2, apart from the 1 of a refused source.
    EXPECT_EQ(RunTool({"levels"}).exitCode, 2);
}

// There is one line per scoring field; Padding has no key, and the tool writes it as 0.
const std::string GoodScoring = "PointsPerBlock: -3\nPointsBtoB: 10\nPointsAtoB: 20\nPointsBtoA: 30\nPointsB1: 10\n"
                                "PointsB2: 20\nPointsB3: 30\nPointsBA: -10\nPointsLevel: -1000\nPointsRocket: -10\n"
                                "PointsGold: 65535\nPointsSilver: 100\nPointsBronze: 50\n";

TEST(LevelTool, BuildsAScoringFile)
{
    TempFolder dir;
    const std::string output = dir.Path("s.qvlb");
    const ToolResult result = RunTool({"scoring", dir.Write("s.scoring", GoodScoring), output});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const TLevelScoring s = ReadLevelScoringFile(output);
    EXPECT_EQ(s.PointsPerBlock, -3);
    EXPECT_EQ(s.PointsLevel, -1000);
    EXPECT_EQ(s.PointsGold, 65535);
    EXPECT_EQ(s.Padding, 0);
    EXPECT_EQ(rtl::LoadFileBytes(output).size(), LevelScoringSize);
}

TEST(LevelTool, RefusesScoringValuesOutsideTheirField)
{
    // Each value is one past its field's range as the decode test shows it: PointsPerBlock is a
    // signed byte up to 127, PointsBtoB an unsigned byte from 0, PointsLevel a signed 16-bit value
    // down to -32768, and PointsGold an unsigned 16-bit value up to 65535.
    const std::pair<std::string, std::string> cases[] = {
        {"PointsPerBlock: -3", "PointsPerBlock: 128"},
        {"PointsBtoB: 10", "PointsBtoB: -1"},
        {"PointsLevel: -1000", "PointsLevel: -32769"},
        {"PointsGold: 65535", "PointsGold: 65536"},
    };
    for (const auto& [from, to] : cases) {
        TempFolder dir;
        std::string text = GoodScoring;
        text.replace(text.find(from), from.size(), to);
        const ToolResult result = RunTool({"scoring", dir.Write("s.scoring", text), dir.Path("s.qvlb")});
        EXPECT_EQ(result.exitCode, 1) << to;
        // The message must name the key followed by a space and the quoted value.
        EXPECT_NE(result.errors.find(to.substr(0, to.find(':')) + " \""), std::string::npos) << result.errors;
        EXPECT_FALSE(rtl::FileExists(dir.Path("s.qvlb")));
    }
    TempFolder dir;
    // Cutting the text before PointsBronze drops only the last line.
    const std::string missing = GoodScoring.substr(0, GoodScoring.find("PointsBronze"));
    EXPECT_NE(RunTool({"scoring", dir.Write("m.scoring", missing), dir.Path("m.qvlb")}).errors.find("no \"PointsBronze\""),
              std::string::npos);
}

} // namespace
