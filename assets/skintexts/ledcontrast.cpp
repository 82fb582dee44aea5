/*
 * Checks the colour escapes of a skin message against the strip's colours. Each sRGB channel is
 * linearised and weighted into a relative luminance, and two luminances give a contrast ratio.
 * UnreadableEscape walks the message, maps each escape character to a colour number and asks
 * WhyUnreadable. WhyUnreadable tests the background first, then the unlit dots, and returns the
 * first failing reason.
 */
#include "assets/skintexts/ledcontrast.h"

#include <cmath>
#include <cstdio>

namespace skintext {

// Indexed by colour number minus one; EscapeColourNames keeps the same order.
const Rgb EscapeColours[16] = {
    {0, 0, 0},       {128, 0, 0}, {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

const char* const EscapeColourNames[16] = {
    "black", "maroon", "green", "olive", "navy", "purple", "teal", "gray",
    "silver", "red", "lime", "yellow", "blue", "fuchsia", "aqua", "white",
};

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    // Piecewise sRGB curve: linear near black, a power curve above 0.04045; 128 gives c ≈ 0.502,
    // linear ≈ 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::string Ratio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f:1", ratio);
    return text;
}

char EscapeCharOf(int number)
{
    // Inverse of EscapeColourNumber for 1..16: 10 gives 'A', 16 gives 'G'.
    return static_cast<char>(number <= 9 ? '0' + number : 'A' + number - 10);
}

} // namespace

double RelativeLuminance(Rgb colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker keeps the ratio at least 1; white on black gives 1.05 / 0.05 = 21.
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

int EscapeColourNumber(uint8_t ch)
{
    if (ch >= '1' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'G')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'g')
        return ch - 'a' + 10;
    // '0', 'H' and any other character give 0.
    return 0;
}

std::string WhyUnreadable(int number)
{
    // Expects 1..16; a number outside that range indexes outside both tables.
    const Rgb colour = EscapeColours[number - 1];
    const std::string name = std::string("%") + EscapeCharOf(number) + " (" + EscapeColourNames[number - 1] + ")";
    const double onBackground = ContrastRatio(colour, StripBackground);
    if (onBackground < LeastContrastToBackground)
        return name + " is too dark on the strip's black: contrast " + Ratio(onBackground) + ", at least " +
               Ratio(LeastContrastToBackground) + " needed";
    const double toUnlit = ContrastRatio(colour, UnlitDots);
    if (toUnlit < LeastContrastToUnlitDots)
        return name + " cannot be told from the unlit dots: contrast " + Ratio(toUnlit) + ", at least " +
               Ratio(LeastContrastToUnlitDots) + " needed";
    return {};
}

std::string UnreadableEscape(const std::string& message)
{
    // Stopping at size - 1 leaves a final '%' unread.
    for (size_t i = 0; i + 1 < message.size(); ++i) {
        if (message[i] != '%')
            continue;
        // Advancing here keeps the second '%' of "%%" from starting another escape; i then points
        // at the escape character that is reported.
        const uint8_t next = static_cast<uint8_t>(message[++i]);
        if (next == '%')
            continue;
        const int number = EscapeColourNumber(next);
        if (number == 0)
            continue;
        std::string why = WhyUnreadable(number);
        if (!why.empty())
            return "colour escape at character " + std::to_string(i) + ": " + why;
    }
    return {};
}

} // namespace skintext
