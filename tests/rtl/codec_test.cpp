#include "platform/rtl/cp1250.h"
#include "platform/rtl/qcp1250.h"

#include <QChar>
#include <gtest/gtest.h>

namespace {

std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(Cp1250, EveryByteRoundTripsThroughUtf8AndQString)
{
    const std::string bytes = AllBytes();
    EXPECT_EQ(rtl::Utf8ToCp1250(rtl::Cp1250ToUtf8(bytes)), bytes);
    EXPECT_EQ(rtl::FromQString(rtl::ToQString(bytes)), bytes);
    EXPECT_EQ(rtl::ToQString(bytes).size(), 256);
}

TEST(Cp1250, MapsTheCodePageAndItsUndefinedBytes)
{
    EXPECT_EQ(rtl::Cp1250ToUtf8("P\xF8\xED\x6C\x69\x9A \x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD \x6B\xF9\xF2"),
              "Příliš žluťoučký kůň");
    EXPECT_EQ(rtl::Cp1250ToUnicode(0x80), u'€');
    for (const uint8_t undefined : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(rtl::Cp1250ToUnicode(undefined), char16_t(undefined));
    EXPECT_EQ(rtl::UnicodeToCp1250(U'Ř'), 0xD8);
    EXPECT_EQ(rtl::UnicodeToCp1250(U'à'), -1);    // Latin-1, not in this code page
    EXPECT_EQ(rtl::UnicodeToCp1250(0x80), -1);    // a C1 control the code page does not hold
}

TEST(Cp1250, CharactersOutsideTheCodePageAreReplaced)
{
    EXPECT_EQ(rtl::Utf8ToCp1250("a\xC3\xA0z"), "a?z");               // à
    EXPECT_EQ(rtl::Utf8ToCp1250("\xE6\x97\xA5", '#'), "#");          // 日
    EXPECT_EQ(rtl::Utf8ToCp1250("\xC4"), "?");                       // a cut-off sequence
    EXPECT_EQ(rtl::FromQString(QString::fromUtf8("Ž\xF0\x9F\x98\x80")), "\x8E?"); // an emoji
    EXPECT_TRUE(rtl::IsCp1250Representable("Kůň – „úžasný“ €"));
    EXPECT_FALSE(rtl::IsCp1250Representable("à"));
    EXPECT_FALSE(rtl::IsCp1250Representable("\xC0\x80")); // overlong NUL
    EXPECT_FALSE(rtl::IsCp1250Representable("\xFF"));
}

// Every small letter whose capital exists in the code page is raised to it; everything else
// stays, compared against Qt's Unicode tables.
TEST(Cp1250, UpperCasingFollowsTheCodePage)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = rtl::Cp1250ToUnicode(static_cast<uint8_t>(b));
        const int upper = rtl::UnicodeToCp1250(QChar(ch).toUpper().unicode());
        const int expected = upper >= 0 ? upper : b;
        EXPECT_EQ(rtl::AnsiUpperChar(static_cast<uint8_t>(b)), expected) << "byte " << b;
    }
    EXPECT_EQ(rtl::Cp1250ToUtf8(rtl::AnsiUpperCase(rtl::Utf8ToCp1250("šśťžźłąşľżŕčěřůß÷˙µ"))),
              "ŠŚŤŽŹŁĄŞĽŻŔČĚŘŮß÷˙µ");
}

} // namespace
