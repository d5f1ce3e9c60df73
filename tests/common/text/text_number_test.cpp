// Reading numbers: the lenient leading value and the strict conversions that
// report failure instead of giving 0.

#include "common/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

TEST(Val, ReadsTheLeadingNumericValue) {
    struct Case {
        std::u16string text;
        double expected;
    };
    const Case cases[] = {
        {u"7025.0", 7025.0},
        {u"7074.5", 7074.5},
        {u"475", 475.0},
        {u" 7 025 ", 7025.0},        // blanks are skipped anywhere
        {u"\t\n42", 42.0},           // so are tabs and line feeds
        {u"7,025.0", 7.0},           // a comma ends the number
        {u"7025-", 7025.0},
        {u"-12.5abc", -12.5},
        {u"+3", 3.0},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"1.2.3", 1.2},
        {u"1E3", 1000.0},
        {u"1e-3", 0.001},
        {u"2D2", 200.0},
        {u"1E", 1.0},                // an exponent mark without digits counts for nothing
        {u"1E+", 1.0},
        {u"1E+2x", 100.0},
        {u"", 0.0},
        {u"   ", 0.0},
        {u"abc", 0.0},
        {u"-", 0.0},
        {u"--5", 0.0},
        {u".", 0.0},
        {u"E5", 0.0},
        {u"７０２５", 0.0},          // full-width digits are no number
        {u"1E400", 0.0},             // out of range
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(common::Val(c.text), c.expected) << common::ToUtf8(c.text);
    }
}

// Too small and too large are treated differently: "1e-400" is accepted and becomes 0.0, while
// "1e400" is in the rejected table below.
TEST(ToDouble, AcceptsOneWholeNumberWithBlanksAround) {
    struct Case {
        std::u16string text;
        double expected;
    };
    const Case accepted[] = {
        {u"7.05", 7.05},   {u" 7.05 ", 7.05}, {u"-0.5", -0.5}, {u"+3", 3.0},     {u".5", 0.5},
        {u"5.", 5.0},      {u"1e3", 1000.0},  {u"1E-3", 0.001}, {u"007", 7.0},   {u"7.0250", 7.025},
        {u"144.2000", 144.2}, {u"1e-400", 0.0},
    };
    for (const auto& c : accepted) {
        const auto value = common::ToDouble(c.text);
        // Ends the test at the first text without a value, since reading *value from an empty
        // optional is undefined.
        ASSERT_TRUE(value.has_value()) << common::ToUtf8(c.text);
        EXPECT_DOUBLE_EQ(*value, c.expected) << common::ToUtf8(c.text);
    }
}

// Val would still read some of these: it skips the blank in "7 050" and the tab in "\t7", stops
// after the 1 of "1e" and takes D as an exponent mark.
TEST(ToDouble, ReportsEverythingElseAsNoNumber) {
    const std::u16string rejected[] = {
        u"", u"   ", u"7.0.5", u"7,050", u"7 050", u"abc", u"12a", u"1e", u"e3", u".", u"-", u"+-1",
        u"inf", u"nan", u"0x10", u"1e400", u"\t7", u"７", u"1D3",
    };
    for (const auto& text : rejected) {
        EXPECT_EQ(common::ToDouble(text), std::nullopt) << common::ToUtf8(text);
    }
}

// A tie goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14, and 0.5 gives 0; other
// fractions go to the nearest integer, as 12.6 to 13.
TEST(ToInteger, ReadsIntegersExactlyAndRoundsFractionsHalfToEven) {
    struct Case {
        std::u16string text;
        long long expected;
    };
    // The 19-digit cases fail if plain integers are read through a double, which is exact only up
    // to 2^53.
    const Case accepted[] = {
        {u"1470", 1470},
        {u" -3 ", -3},
        {u"+5", 5},
        {u"0012", 12},
        {u"12.5", 12},
        {u"13.5", 14},
        {u"-12.5", -12},
        {u"12.6", 13},
        {u"-12.6", -13},
        {u"0.5", 0},
        {u"1e3", 1000},
        {u"9223372036854775807", std::numeric_limits<long long>::max()},
        {u"-9223372036854775808", std::numeric_limits<long long>::min()},
        {u"1234567890123456789", 1234567890123456789LL},  // beyond what a double holds exactly
    };
    for (const auto& c : accepted) {
        EXPECT_EQ(common::ToInteger(c.text), std::optional<long long>(c.expected)) << common::ToUtf8(c.text);
    }
    // Holds the first value past each end of long long, and "1e19", which is too large only once
    // its exponent is applied.
    const std::u16string rejected[] = {
        u"", u"  ", u"12a", u"1,000", u"1 000", u"-", u"+", u"--1", u"+-1", u"-+1", u"5-", u"9223372036854775808",
        u"-9223372036854775809", u"1e19", u"７", u"abc",
    };
    for (const auto& text : rejected) {
        EXPECT_EQ(common::ToInteger(text), std::nullopt) << common::ToUtf8(text);
    }
}

TEST(HexAndToText, WriteDigitsWithoutPadding) {
    EXPECT_EQ(common::Hex(0), u"0");
    EXPECT_EQ(common::Hex(10), u"A");
    EXPECT_EQ(common::Hex(255), u"FF");
    EXPECT_EQ(common::Hex(0xDEADBEEF), u"DEADBEEF");
    EXPECT_EQ(common::Hex(std::numeric_limits<unsigned long long>::max()), u"FFFFFFFFFFFFFFFF");

    EXPECT_EQ(common::ToText(0), u"0");
    EXPECT_EQ(common::ToText(1470), u"1470");
    EXPECT_EQ(common::ToText(-5), u"-5");
    // The smallest value has no positive counterpart in long long, so negating it before writing
    // the digits would overflow.
    EXPECT_EQ(common::ToText(std::numeric_limits<long long>::min()), u"-9223372036854775808");
}

}  // namespace
