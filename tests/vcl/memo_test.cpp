/*
 * Checks vcl::TMemo's conversion between lines of single-byte code-page text and the Qt document
 * it shows. Every byte except CR and LF survives a round trip. NUL, CR and LF inside a line are
 * shown as Unicode control pictures and restored. Lines splits the text at its breaks, with no
 * trailing empty line. Large contents are kept whole.
 */
#include <gtest/gtest.h>

#include "platform/vcl/memo.h"

#include <QTest>
#include <QTextBlock>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(Memo, EveryByteButCrAndLfRoundTripsThroughTheWindowsText)
{
    vcl::TMemo memo;
    std::string all;
    // Bytes 1 to 255 except CR and LF. NUL is left to the next test.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all += static_cast<char>(b);
    }
    memo.SetLines({all, "\xA0", "a\xA0" "b"});
    EXPECT_EQ(memo.Lines(), (Lines{all, "\xA0", "a\xA0" "b"}));
    // The no-break space is shown as itself, not as a space.
    EXPECT_TRUE(memo.document()->findBlockByNumber(1).text() == QString(QChar(0xA0)));
}

TEST(Memo, NulCrAndLfInsideALineAreShownAsPicturesAndComeBack)
{
    vcl::TMemo memo;
    const std::string line("a\0b\rc\nd\r\ne", 10);
    memo.SetLines({line});
    // Two blocks, because SetLines ends each line with a break.
    EXPECT_EQ(memo.document()->blockCount(), 2);   // the line and the empty one after its break
    EXPECT_EQ(memo.document()->firstBlock().text(), QStringLiteral("a\u2400b\u240Dc\u240Ad\u240D\u240Ae"));
    EXPECT_EQ(memo.Lines(), Lines{line});
}

TEST(Memo, LinesAreTheTextSplitAtItsBreaksWithoutAnEmptyLastLine)
{
    vcl::TMemo memo;
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\u2028b", {"a", "b"}},       // Shift+Enter's line separator breaks the line too
        {"\u0159\u20AC\u00E0", {"\xF8\x80?"}}, // ř € in the code page, à is not
    };
    for (const auto& c : cases) {
        memo.setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(memo.Lines(), c.lines) << c.text;
    }
    memo.SetLines({"x", "", "y"});
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("x\n\ny\n"));
    memo.SetLines({});
    EXPECT_TRUE(memo.Lines().empty());
    memo.SetLines({"z"});
    memo.Clear();
    EXPECT_TRUE(memo.Lines().empty());
}

TEST(Memo, LongLinesAndManyLinesAreKeptWhole)
{
    vcl::TMemo memo;
    // 70000 lines, with a 5000-character first line, check that nothing is cut at either end.
    Lines many(70000, "radek");
    many[0] = std::string(5000, 'x');
    many.back() = "konec";
    memo.SetLines(many);
    EXPECT_EQ(memo.Lines(), many);
}

} // namespace
