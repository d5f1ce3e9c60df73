// Number formats and the values the features make with them.

#include "common/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

struct FormatCase {
    double value;
    std::u16string pattern;
    std::u16string expected;
};

TEST(FormatNumber, WritesEachPatternTheFeaturesUse) {
    const FormatCase cases[] = {
        // MHz with four decimals, no digit before the point below 1
        {7.025, u"#.0000", u"7.0250"},
        {144.2, u"#.0000", u"144.2000"},
        {0.5, u"#.0000", u".5000"},
        {0.475, u"#.0000", u".4750"},
        {0, u"#.0000", u".0000"},
        {0.00005, u"#.0000", u".0001"},     // half away from zero on the decimal value
        {0.00004999, u"#.0000", u".0000"},
        {9.99995, u"#.0000", u"10.0000"},   // rounds up across a digit
        {1.005, u"#.00", u"1.01"},          // the decimal value, not the binary one below it
        {2.675, u"#.00", u"2.68"},
        {-0.00005, u"#.0000", u"-.0001"},
        {-0.00004, u"#.0000", u".0000"},    // no minus sign on a zero
        {-7.025, u"#.0000", u"-7.0250"},
        // at least one integer digit
        {7.0745, u"#0.0000", u"7.0745"},
        {0.475, u"#0.0000", u"0.4750"},
        {0, u"#0.0000", u"0.0000"},
        {431.05, u"#0.0000", u"431.0500"},
        // kHz with thousands separators
        {7025, u"#,##0.0", u"7,025.0"},
        {144200, u"#,##0.0", u"144,200.0"},
        {0.05, u"#,##0.0", u"0.1"},
        {0.04, u"#,##0.0", u"0.0"},
        {999.95, u"#,##0.0", u"1,000.0"},
        {1234567.89, u"#,##0.0", u"1,234,567.9"},
        {14025.5, u"#,##0.0", u"14,025.5"},
        {12345678, u"#,##0.0", u"12,345,678.0"},
        {50313, u"###,###.0", u"50,313.0"},
        {-7025, u"#,##0.0", u"-7,025.0"},
        {7050, u"###,###.0", u"7,050.0"},
        {1299000, u"###,###.0", u"1,299,000.0"},
        {144100, u"###,###.0", u"144,100.0"},
        {0.5, u"###,###.0", u".5"},
        {999, u"###,###.0", u"999.0"},
        // version numbers and district numbers
        {5, u"#00", u"05"},
        {12, u"#00", u"12"},
        {123, u"#00", u"123"},
        {0, u"#00", u"00"},
        {1, u"00", u"01"},
        {10, u"00", u"10"},
        {2.5, u"00", u"03"},
        {-1, u"00", u"-01"},
        // optional decimals and literal text around the number
        {1.5, u"#.##", u"1.5"},
        {1, u"#.##", u"1."},
        {7.025, u"#.0000 MHz", u"7.0250 MHz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::FormatNumber(c.value, c.pattern), c.expected)
            << c.value << " with " << common::ToUtf8(c.pattern);
    }
}

TEST(FormatNumber, MakesTheFrequenciesTheFeaturesSend) {
    // The logbook gets MHz from the grid's kHz text: commas removed, / 1000, "#.0000".
    auto toLogbookMhz = [](std::u16string_view khz) {
        const auto value = common::ToDouble(common::Replace(common::Trim(khz), u",", u""));
        return value ? common::FormatNumber(*value / 1000, u"#.0000") : std::u16string();
    };
    EXPECT_EQ(toLogbookMhz(u"7,025.0"), u"7.0250");
    EXPECT_EQ(toLogbookMhz(u"144200"), u"144.2000");
    EXPECT_EQ(toLogbookMhz(u"500"), u".5000");

    // The site gets kHz from a typed MHz value below 1300: * 1000, "###,###.0", commas removed.
    auto toSiteKhz = [](std::u16string_view typed) {
        const double value = *common::ToDouble(typed);
        return value < 1300 ? common::Replace(common::FormatNumber(value * 1000, u"###,###.0"), u",", u"")
                            : std::u16string(typed);
    };
    EXPECT_EQ(toSiteKhz(u"7.05"), u"7050.0");
    EXPECT_EQ(toSiteKhz(u"144.1"), u"144100.0");
    EXPECT_EQ(toSiteKhz(u"1299"), u"1299000.0");
    EXPECT_EQ(toSiteKhz(u"14025.5"), u"14025.5");

    // The sender shows the logbook's MHz answer as kHz: * 1000, "#,##0.0".
    EXPECT_EQ(common::FormatNumber(*common::ToDouble(u"7.0250") * 1000, u"#,##0.0"), u"7,025.0");
    EXPECT_EQ(common::FormatNumber(*common::ToDouble(u"144.2000") * 1000, u"#,##0.0"), u"144,200.0");
}

TEST(FormatSingle, GivesTheWholeMhzTextOfTheWatch) {
    // Leading value / 1000, single precision, "#0.0000", cut after the first ".".
    auto wholeMhz = [](std::u16string_view khz) {
        const std::u16string mhz = common::FormatSingle(common::ToSingle(common::Val(khz) / 1000), u"#0.0000");
        return std::pair(mhz, common::Left(mhz, common::InStr(mhz, u".")));
    };
    EXPECT_EQ(wholeMhz(u"7074.5"), std::pair(std::u16string(u"7.0745"), std::u16string(u"7.")));
    EXPECT_EQ(wholeMhz(u"475"), std::pair(std::u16string(u"0.4750"), std::u16string(u"0.")));
    EXPECT_EQ(wholeMhz(u"431050"), std::pair(std::u16string(u"431.0500"), std::u16string(u"431.")));
    EXPECT_EQ(wholeMhz(u"14074.5"), std::pair(std::u16string(u"14.0745"), std::u16string(u"14.")));
    EXPECT_EQ(wholeMhz(u"no number"), std::pair(std::u16string(u"0.0000"), std::u16string(u"0.")));
}

TEST(FormatSingle, RoundsOnTheSevenDigitsASingleHolds) {
    EXPECT_EQ(common::FormatSingle(0.1f, u"#0.0000000000"), u"0.1000000000");   // not 0.1000000015
    EXPECT_EQ(common::FormatSingle(16777217.0f, u"0"), u"16777220");            // 16777216 to 7 digits
    EXPECT_EQ(common::FormatSingle(1.00005f, u"#0.0000"), u"1.0001");
    EXPECT_FLOAT_EQ(common::ToSingle(7.0745), 7.0745f);
    EXPECT_FLOAT_EQ(common::ToSingle(1e300), std::numeric_limits<float>::max());  // no infinity
}

TEST(ShortestDecimal7, WritesAtMostSevenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double value;
        std::u16string expected;
    };
    const Case cases[] = {
        {7025.0 / 1000, u"7.025"},
        {14025.0 / 1000, u"14.025"},
        {144200.0 / 1000, u"144.2"},
        {0.5, u"0.5"},
        {0.475, u"0.475"},
        {100, u"100"},
        {0, u"0"},
        {-3, u"-3"},
        {1.0 / 3, u"0.3333333"},
        {2.0 / 3, u"0.6666667"},
        {1234567.8, u"1234568"},
        {9999999.6, u"1E+07"},              // rounds up across a digit into exponent form
        {9999999.4, u"9999999"},
        {12345678, u"1.234568E+07"},
        {0.000012345, u"0.000012345"},
        {0.0000012345, u"1.2345E-06"},
        {-0.0000005, u"-5E-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::ShortestDecimal7(c.value), c.expected) << c.value;
    }
}

}  // namespace
