/*
 * Tests the LED strip: how a cp1250 message with %-escapes becomes upper-case cells in colours,
 * how it scrolls one cell per Step and reports each finished pass through OnScrollDone, and how
 * each cell is painted as dots of the 5x7 font. Most tests set a very long timer interval and step
 * by hand, so positions are exact; one test runs the real timer.
 */
#include "platform/rtl/cp1250.h"
#include "platform/vr/font5x7.h"
#include "platform/vr/matrix.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Olive(128, 128, 0);

// The strip's cells as text (trailing blanks dropped) and the colour of each shown character.
struct Shown {
    std::string text;
    std::vector<QColor> colours;
};

// Cuts both vectors after the last non-space. An all-blank strip gives npos + 1, which wraps to 0
// and leaves both empty.
Shown ShownOf(const vr::TVrMatrix& strip)
{
    Shown shown;
    for (const vr::TVrMatrix::Cell& cell : strip.VisibleCells()) {
        shown.text.push_back(static_cast<char>(cell.ch));
        shown.colours.push_back(cell.color);
    }
    const size_t end = shown.text.find_last_not_of(' ') + 1;
    shown.text.resize(end);
    shown.colours.resize(end);
    return shown;
}

// A strip whose timer never fires during a test: steps are taken by hand.
struct Strip {
    vr::TVrMatrix strip;
    int done = 0;
    Strip(const std::string& text, bool autoScroll = true)
    {
        // The very long interval keeps the timer from firing, so only Steps advances the strip.
        strip.SetTimeInterval(1000000);
        strip.SetText(text);
        strip.SetAutoScroll(autoScroll);
        strip.OnScrollDone = [this] { ++done; };
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            strip.Step();
    }
    char CellChar(int c) const { return static_cast<char>(strip.VisibleCells()[static_cast<size_t>(c)].ch); }
};

struct EscapeCase {
    const char* message;
    const char* shown;
    std::vector<QColor> colours;
};

TEST(MatrixText, EscapesAreReadOutAndTheRestIsUpperCased)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), silver(192, 192, 192), white(255, 255, 255);
    // %% shows one percent sign, %A to %G and %0 to %9 choose colours, an unknown letter after %
    // is dropped with the %, and a trailing lone % shows nothing. Every message starts yellow, and
    // %0 returns to yellow.
    const EscapeCase cases[] = {
        {"100%%", "100%", {Yellow, Yellow, Yellow, Yellow}},
        {"%Dword", "WORD", {blue, blue, blue, blue}},
        {"%Aab%0cd", "ABCD", {red, red, Yellow, Yellow}},
        {"%xyz", "YZ", {Yellow, Yellow}},
        {"ab%", "AB", {Yellow, Yellow}},
        {"%A%%", "%", {red}},
        {"%9s%Gw%1", "SW", {silver, white}},
        {"%ab", "B", {red}},   // a small a..g chooses its capital's colour
    };
    for (const EscapeCase& c : cases) {
        Strip s(c.message, false);
        const Shown shown = ShownOf(s.strip);
        EXPECT_EQ(shown.text, c.shown) << c.message;
        EXPECT_EQ(shown.colours, c.colours) << c.message;
    }
}

TEST(MatrixText, CzechSmallLettersBecomeCapitals)
{
    Strip s(rtl::Utf8ToCp1250("žluťoučký kůň"), false);
    EXPECT_EQ(rtl::Cp1250ToUtf8(ShownOf(s.strip).text), "ŽLUŤOUČKÝ KŮŇ");
    EXPECT_EQ(s.strip.ShownText(), QStringLiteral("ŽLUŤOUČKÝ KŮŇ"));
}

TEST(MatrixText, EveryMessageStartsInTheNormalColour)
{
    Strip s("%Aab", false);
    // The red from the old message's %A must not carry over to the new text.
    s.strip.SetText("cd");
    EXPECT_EQ(ShownOf(s.strip).colours, (std::vector<QColor>{Yellow, Yellow}));
}

TEST(MatrixScroll, MessagePassesInItsLengthPlusTheCellCount)
{
    Strip s("ABC");
    EXPECT_EQ(s.CellChar(0), 'A');   // not scrolled yet: the message starts in the leftmost cell
    s.Steps(2);
    EXPECT_EQ(s.CellChar(0), 'C');
    EXPECT_EQ(s.done, 0);
    s.Steps(1);   // the last character leaves the leftmost cell
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(ShownOf(s.strip).text, "");
    s.Steps(1);
    EXPECT_EQ(ShownOf(s.strip).text, std::string(23, ' ') + "A");
    // The second pass enters from the right: 24 steps to reach cell 0 and 3 to leave, 27 in all.
    // One step and then 25 more leave it one step short.
    s.Steps(3 + 24 - 2);
    EXPECT_EQ(s.done, 1);
    s.Steps(1);
    EXPECT_EQ(s.done, 2);
}

TEST(MatrixScroll, TheHandlersNextMessageEntersFromTheRight)
{
    Strip s("A");
    // The handler runs inside the step that ends the pass, and the new text then takes 24 steps to
    // reach cell 0.
    s.strip.OnScrollDone = [&s] { s.strip.SetText("XY"); };
    s.Steps(1);
    EXPECT_EQ(s.strip.Text(), "XY");
    s.Steps(24);
    EXPECT_EQ(ShownOf(s.strip).text, "XY");
}

TEST(MatrixScroll, EmptyMessageRunsBlankForOneStripLength)
{
    Strip s("A");
    s.Steps(1);
    // An empty message still makes a full pass: it ends on the 24th step after the change.
    s.strip.SetText("");
    s.Steps(23);
    EXPECT_EQ(s.done, 1);
    s.Steps(1);
    EXPECT_EQ(s.done, 2);
}

TEST(MatrixScroll, TextChangeKeepsThePosition)
{
    Strip s("ABCDEFGHIJ");
    s.Steps(4);
    EXPECT_EQ(s.CellChar(0), 'E');
    // The scroll offset stays, so cell 0 shows the new text's fifth character, upper-cased to E.
    s.strip.SetText("abcdefghij");
    EXPECT_EQ(s.CellChar(0), 'E');
}

TEST(MatrixScroll, PositionBeyondTheNewTextsEndEndsThePassAtTheNextStep)
{
    // The offset of 30 lies past the end of the one-character text, so nothing is shown and the
    // next step ends the pass.
    Strip s(std::string(40, 'A'));
    s.Steps(30);
    s.strip.SetText("X");
    EXPECT_EQ(ShownOf(s.strip).text, "");
    s.Steps(1);
    EXPECT_EQ(s.done, 1);
}

TEST(MatrixScroll, PausedStripShowsTheStartAndGoesOnFromItsPosition)
{
    Strip s("ABCDEF");
    s.Steps(3);
    s.strip.SetAutoScroll(false);
    EXPECT_EQ(ShownOf(s.strip).text, "ABCDEF");
    s.strip.SetAutoScroll(true);
    EXPECT_EQ(s.CellChar(0), 'D');
}

TEST(MatrixScroll, TimerStepsOnlyWhileAutoScrollIsOn)
{
    vr::TVrMatrix strip;
    int done = 0;
    strip.OnScrollDone = [&done] { ++done; };
    strip.SetText("");
    // A short interval and an empty message let the real timer finish a pass within the 5000 ms
    // wait. No further pass during 300 ms after stopping shows that the timer no longer steps.
    strip.SetTimeInterval(5);
    strip.SetAutoScroll(true);
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done >= 1; }, 5000));
    strip.SetAutoScroll(false);
    const int stopped = done;
    QTest::qWait(300);
    EXPECT_EQ(done, stopped);
}

TEST(MatrixPaint, CellDotsAreLitInTheirColourAndUnlitInPaletteLow)
{
    vr::TVrMatrix strip;
    strip.SetText("%DA");
    EXPECT_EQ(strip.size(), QSize(382, 20));
    const QImage image = strip.grab().toImage();
    const vr::Glyph a = vr::Font5x7('A');
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Bit 4 is the leftmost column. Dots lie on a 3-pixel pitch, so each is sampled at two
            // corners, with a black gap row below every row but the last.
            const bool lit = (a[static_cast<size_t>(row)] >> (4 - col)) & 1;
            const QColor want = lit ? QColor(0, 0, 255) : Olive;
            EXPECT_EQ(image.pixelColor(col * 3, row * 3), want) << row << "," << col;
            EXPECT_EQ(image.pixelColor(col * 3 + 1, row * 3 + 1), want) << row << "," << col;
            if (row < 6) {   // the gap below the dot
                EXPECT_EQ(image.pixelColor(col * 3, row * 3 + 2), QColor(Qt::black)) << row << "," << col;
            }
        }
    }
    EXPECT_EQ(image.pixelColor(14, 5), QColor(Qt::black));   // the gap between cells
    EXPECT_EQ(image.pixelColor(16, 0), Olive);                // a space: all unlit
}

TEST(MatrixFont, EveryCapitalWithAMarkFitsAndDiffersFromItsLetter)
{
    // A capital with a mark must not be drawn as the bare letter, and its small letter has the
    // capital's pattern.
    const std::pair<const char*, char> letters[] = {
        {"Á", 'A'}, {"Č", 'C'}, {"Ď", 'D'}, {"É", 'E'}, {"Ě", 'E'}, {"Í", 'I'}, {"Ň", 'N'}, {"Ó", 'O'},
        {"Ř", 'R'}, {"Š", 'S'}, {"Ť", 'T'}, {"Ú", 'U'}, {"Ů", 'U'}, {"Ý", 'Y'}, {"Ž", 'Z'}, {"Ö", 'O'},
        {"Ő", 'O'}, {"Ą", 'A'}, {"Ł", 'L'}, {"Ľ", 'L'},
    };
    for (const auto& [capital, base] : letters) {
        const auto code = static_cast<uint8_t>(rtl::Utf8ToCp1250(capital)[0]);
        EXPECT_NE(vr::Font5x7(code), vr::Font5x7(static_cast<uint8_t>(base))) << capital;
        // The small letter is made by lowering in Unicode before the conversion, so both codes
        // compared are cp1250 bytes.
        const std::string small = rtl::Utf8ToCp1250(QString::fromUtf8(capital).toLower().toStdString());
        EXPECT_EQ(vr::Font5x7(static_cast<uint8_t>(small[0])), vr::Font5x7(code)) << capital;
    }
    // A value-initialised Glyph has no dot lit, and each listed code must draw as such a blank.
    const vr::Glyph blank{};
    for (uint8_t code : {uint8_t(0x00), uint8_t(0x1F), uint8_t(0x20), uint8_t(0x7F), uint8_t(0x81),
                         uint8_t(0x98), uint8_t(0xA0)})
        EXPECT_EQ(vr::Font5x7(code), blank) << int(code);
}

} // namespace
