// The rule that the skin-text tool applies to colour escapes, held against the LED strip's own
// colours, and how it reads a message.
#include "assets/skintexts/ledcontrast.h"
#include "platform/vr/matrix.h"

#include <gtest/gtest.h>

namespace {

using skintext::UnreadableEscape;

// The strip's escape colours and unlit dots are the ones the rule measures.
TEST(LedContrast, MeasuresTheStripsOwnColours)
{
    vr::TVrMatrix strip;
    const skintext::Rgb low = skintext::UnlitDots;
    EXPECT_EQ(strip.PaletteLow(), QColor(low.r, low.g, low.b));
    const char escapes[] = "123456789ABCDEFG";
    for (int n = 1; n <= 16; ++n) {
        strip.SetText(std::string("%") + escapes[n - 1] + "W");
        const skintext::Rgb c = skintext::EscapeColours[n - 1];
        EXPECT_EQ(strip.VisibleCells().front().color, QColor(c.r, c.g, c.b)) << escapes[n - 1];
    }
    const QImage shown = strip.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(Qt::black)) << "the gap between two dots";
}

// Which escapes read: the ratios against black and against the olive unlit dots.
TEST(LedContrast, RefusesColoursTooDarkOrTooCloseToTheUnlitDots)
{
    struct Case {
        char escape;
        bool readable;
        const char* why;
    };
    const Case cases[] = {
        {'1', false, "too dark"},         {'2', false, "too dark"},   {'3', false, "unlit dots"},
        {'4', false, "unlit dots"},       {'5', false, "too dark"},   {'6', false, "too dark"},
        {'7', false, "unlit dots"},       {'8', false, "unlit dots"}, {'9', true, ""},
        {'A', false, "unlit dots"},       {'B', true, ""},            {'C', true, ""},
        {'D', false, "too dark"},         {'E', false, "unlit dots"}, {'F', true, ""},
        {'G', true, ""},
    };
    for (const Case& c : cases) {
        const std::string why = skintext::WhyUnreadable(skintext::EscapeColourNumber(static_cast<uint8_t>(c.escape)));
        EXPECT_EQ(why.empty(), c.readable) << c.escape << ": " << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.escape << ": " << why;
    }
    EXPECT_EQ(skintext::WhyUnreadable(4),
              "%4 (olive) cannot be told from the unlit dots: contrast 1.00:1, at least 2.00:1 needed");
    EXPECT_EQ(skintext::WhyUnreadable(13), "%D (blue) is too dark on the strip's black: contrast 2.44:1, at least 3.00:1 needed");
    EXPECT_NEAR(skintext::ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(skintext::ContrastRatio({192, 192, 192}, skintext::UnlitDots), 2.31, 0.01);
}

TEST(LedContrast, ReadsTheEscapesAsTheStripDoes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"%9Stříbro%0, %CZlato, %Gbílá a %Fmodrá", ""},
        {"100%%4 kusy", ""},                  // a percent sign, then the digit shown
        {"%0normální %xjiná %", ""},          // the normal colour, another character, a last percent
        {"%4Bronz", "colour escape at character 1: %4 (olive)"},
        {"ab%%%7c", "colour escape at character 5: %7 (teal)"},
        {"%dmalé", "colour escape at character 1: %D (blue)"},   // small letters choose their capital
        {"%B1 %52", "colour escape at character 5: %5 (navy)"},
    };
    for (const auto& [message, start] : cases) {
        const std::string why = UnreadableEscape(message);
        if (start.empty())
            EXPECT_EQ(why, "") << message;
        else
            EXPECT_EQ(why.rfind(start, 0), 0u) << message << ": " << why;
    }
}

} // namespace
