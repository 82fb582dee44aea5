#pragma once
// Which colour escapes of a skin message the LED strip shows readably.
//
// The strip lights a letter's dots in the escape's colour on a black background, between the
// unlit dots of the same cell. A letter reads only when its lit dots differ in brightness from
// both: hue alone does not show the shape of a 5 x 7 letter, and a colour-blind player does not
// see it at all. Brightness is compared as the contrast ratio of relative luminances (the sRGB
// definition of WCAG 2): (L1 + 0.05) / (L2 + 0.05), the lighter colour over the darker.
// A colour reads when its ratio is at least 3:1 against the black background (the usual least
// contrast for graphics and large text) and at least 2:1 against the unlit dots.
#include <cstdint>
#include <string>

namespace skintext {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colours of the strip: escape colours 1..16 (%1..%9, %A..%G), the background, the unlit dots.
extern const Rgb EscapeColours[16];
extern const char* const EscapeColourNames[16];
inline constexpr Rgb StripBackground{0, 0, 0};
inline constexpr Rgb UnlitDots{128, 128, 0};

inline constexpr double LeastContrastToBackground = 3.0;
inline constexpr double LeastContrastToUnlitDots = 2.0;

double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);

// The colour number (1..16) that the character after a percent sign chooses, or 0 for the
// normal lit colour. As on the strip, small a..g choose the colour of their capital.
int EscapeColourNumber(uint8_t ch);

// Empty when colour `number` (1..16) reads on the strip; otherwise why it does not.
std::string WhyUnreadable(int number);

// Reads the escapes of a message (Windows-1250) as the strip does: "%%" is a percent sign,
// "%x" chooses a colour, a last "%" shows nothing. Empty when every colour chosen reads,
// otherwise the first escape that does not and why.
std::string UnreadableEscape(const std::string& message);

} // namespace skintext
