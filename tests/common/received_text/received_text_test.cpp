/*
 * Checks which logbook fields are requested at a level, how a roadside code is cut out of a remark
 * and how keyed values are read from a text, each on literal input without shared state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/received_text.h"

namespace {

using common::LogbookField;

// The numbers depend on the level: 101 is Port in the list for level 4 but Call in the one for
// level 5. Comparing whole vectors also pins the order, with Dummy last. Levels 0 and 3 give an
// empty list, without even Dummy.
TEST(LogbookRequests, OrderByLevelAndTarget) {
    const std::vector<LogbookField> older = common::LogbookRequests(4, true);
    const std::vector<LogbookField> expectedOlder = {{u"Call", 100}, {u"Port", 101}, {u"Freq", 106}, {u"Mode", 107}, {u"Code", 108},
                                                     {u"QTH", 112},  {u"REM1", 113}, {u"REM2", 114}, {u"Dummy", 115}};
    EXPECT_EQ(older, expectedOlder);
    const std::vector<LogbookField> newer = common::LogbookRequests(5, false);
    const std::vector<LogbookField> expectedNewer = {{u"Call", 101}, {u"Freq", 106}, {u"Mode", 107},
                                                     {u"Code", 108}, {u"QTH", 112},  {u"Dummy", 115}};
    EXPECT_EQ(newer, expectedNewer);
    EXPECT_TRUE(common::LogbookRequests(0, true).empty());
    EXPECT_TRUE(common::LogbookRequests(3, true).empty());
}

// The code starts three places after the mark and ends before the comma: in 道の駅□xx111,a the mark
// is at index 3, so the code runs from index 6 to 8.
TEST(RoadsideCodeFromRemark, MarkThreeCharactersAheadUpToTheComma) {
    struct Case {
        std::u16string remark;
        std::optional<std::u16string> code;
    };
    const Case cases[] = {
        {u"□xx12345,name", u"12345"},
        {u"■xx12345,name", u"12345"},
        {u"道の駅□xx111,a", u"111"},
        {u"■a□xx222,b", u"222"},       // the white square is looked for first
        {u"□xx12345", std::nullopt},   // no comma
        {u"xx12345,name", std::nullopt},
        {u"□x,", std::nullopt},        // shorter than four characters
        {u"□xx,name", u""},            // a comma right at the start gives an empty code
        {u"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(common::RoadsideCodeFromRemark(c.remark), c.code) << std::string(c.remark.begin(), c.remark.end());
}

TEST(ReadMeronText, EachKeyFoundGivesTheTextWithoutIt) {
    const common::MeronValues call = common::ReadMeronText(u"MeronCallJA1ZZZ");
    EXPECT_EQ(call.call, u"JA1ZZZ");
    EXPECT_FALSE(call.frequency || call.code || call.mode);
    EXPECT_EQ(common::ReadMeronText(u"Meronfreq 7025").frequency, u" 7025");  // not trimmed again
    // Both occurrences of the key are taken out, not just the first.
    EXPECT_EQ(common::ReadMeronText(u"MeronModeCWMeronMode").mode, u"CW");
    EXPECT_FALSE(common::ReadMeronText(u"meroncallJA1ZZZ").call);  // the keys are case-sensitive
    // Each key is looked for on its own in the full text, so the other key stays in the value as
    // ordinary text.
    const common::MeronValues both = common::ReadMeronText(u"MeronCode1001MeronCall");
    EXPECT_EQ(both.code, u"1001MeronCall");
    EXPECT_EQ(both.call, u"MeronCode1001");
}

}  // namespace
