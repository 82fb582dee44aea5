/*
 * Tests the line scrambling used for level files. Each byte of a line is XORed with a one-byte
 * key, while every line still ends in a plain CR LF. The reader splits on line ends before undoing
 * the XOR. A key rules out the three bytes that would scramble into NUL, LF or CR.
 */
#include "platform/rtl/errors.h"
#include "shared/scrambledtext.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(ScrambledText, ContentIsXoredAndLineEndsStayPlain)
{
    // With key 0x1F, 'A' (0x41) becomes 0x5E and 'B' (0x42) becomes 0x5D; the empty line is just
    // CR LF, and the last line ends in CR LF too.
    EXPECT_EQ(ScrambleText({"AB", "", "\x9A"}, 0x1F), std::string("\x5E\x5D\r\n\r\n\x85\r\n"));
    EXPECT_EQ(ScrambleText({}, 0x1F), "");
}

TEST(ScrambledText, ReaderSplitsTheStoredBytesThenUnscrambles)
{
    const uint8_t key = 0x1F;
    // Stored: "^]" CR LF, a lone CR, "^" LF, then a NUL that ends the text.
    const std::string stored("\x5E\x5D\r\n\r\x5E\n\0\x5E\r\n", 11);
    // A lone CR ends a line just as CR LF and LF do, so the stored text gives three lines.
    EXPECT_EQ(UnscrambleText(stored, key), (Lines{"AB", "", "A"}));
    EXPECT_EQ(UnscrambleText(ScrambleText({"x", "yz", ""}, 200), 200), (Lines{"x", "yz", ""}));
    // Key 0 leaves every byte as it is.
    EXPECT_EQ(UnscrambleText(ScrambleText({"plain"}, 0), 0), (Lines{"plain"}));
}

TEST(ScrambledText, TheKeyForbidsThreeCharacters)
{
    const uint8_t key = 31;
    for (int ch = 0; ch < 256; ++ch) {
        const bool forbidden = ch == key || ch == (key ^ 10) || ch == (key ^ 13);
        EXPECT_EQ(IsForbiddenScrambleChar(static_cast<uint8_t>(ch), key), forbidden) << ch;
    }
}

TEST(ScrambledTextFile, RoundTripsEveryAllowedByte)
{
    TempFolder dir;
    const uint8_t key = 0x5C;
    std::string everyByte;
    for (int ch = 0; ch < 256; ++ch) {
        if (!IsForbiddenScrambleChar(static_cast<uint8_t>(ch), key))
            everyByte += static_cast<char>(ch);
    }
    const Lines lines = {"první", everyByte, "", "last"};
    WriteScrambledText(dir.Path("t.qvl"), lines, key);
    EXPECT_EQ(ReadScrambledText(dir.Path("t.qvl"), key), lines);
}

TEST(ScrambledTextFile, FailuresRaiseTheirErrors)
{
    TempFolder dir;
    EXPECT_THROW(ReadScrambledText(dir.Path("missing.qvl"), 1), rtl::EFOpenError);
    try {
        WriteScrambledText(dir.Path("nofolder/t.qvl"), {"a"}, 1);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 3);
    }
}

} // namespace
