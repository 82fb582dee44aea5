/*
 * Tests StrToInt against two tables: texts that it must turn into an int32_t, and texts that it
 * must refuse with an EConvertError quoting the text as given. The accepted forms are optional
 * leading spaces and one sign, then decimal digits or hexadecimal after $, 0x or 0X. Hexadecimal
 * of up to 32 bits wraps into the signed range, so $80000000 gives INT32_MIN and $FFFFFFFF gives
 * -1.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/strtoint.h"

#include <gtest/gtest.h>

namespace {

struct Accepted {
    const char* text;
    int32_t value;
};

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms)
{
    // Leading zeros are allowed in any number, even past eight hex digits, as long as the value
    // fits.
    const Accepted cases[] = {
        {"0", 0},
        {"007", 7},
        {"   42", 42},
        {"+5", 5},
        {"-17", -17},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"  -$10", -16},
        {"+0x10", 16},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$00000000FF", 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseWithTheOriginalText)
{
    // The refusals include a trailing space, a tab in front, a space inside, values one past
    // either end of the range, and nine significant hex digits.
    const char* cases[] = {
        "", " ", "-", "+", "$", "0x", "12 ", " 1 2", "- 5", "\t5", "1.5", "1e3", "abc", "12a",
        "2147483648", "-2147483649", "99999999999", "$100000000", "$FG", "0x-1", "--1", "x1F",
    };
    for (const char* text : cases) {
        try {
            rtl::StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const rtl::EConvertError& e) {
            // The message is built from exactly the text that was passed in.
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

} // namespace
