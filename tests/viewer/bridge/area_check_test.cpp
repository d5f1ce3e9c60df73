/*
 * Checks the question asked when the call area of a station and the district in the first two
 * digits of its code do not fit together. JudgeCallArea makes the decision from the two texts
 * alone, and an empty question means that nothing is asked. AreaCheck puts that question in a
 * message box and also cleans the code it is given. The tests go from a table of single rules,
 * through the box and its answers, to a data file of codes tried against all ten areas.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "common/file_io.h"
#include "common/text.h"
#include "viewer/bridge/area_check.h"

namespace {

using viewer::JudgeCallArea;

// The district is passed as it must appear in the text, with its leading zero, so district 1 is
// "01".
std::u16string Question(std::u16string_view district, char16_t area) {
    return u"QTHcode =" + std::u16string(district) + u" と、局の（移動）エリア=" + std::u16string(1, area) +
           u" が一致しません\r\nこのまま転送しますか？";
}

// One row of the table; the rule text names the row when it fails.
struct AreaCase {
    const char* rule;
    std::u16string call;
    std::u16string code;
    std::u16string question;  // empty: none asked
};

TEST(AreaCheck, AsksOnlyWhenAJapaneseCallAreaAndTheDistrictDiffer) {
    const AreaCase cases[] = {
        {"area 1, district 10", u"JA1ZZZ", u"1001", u""},
        {"the portable area counts", u"JA1ZZZ/3", u"1001", Question(u"10", u'3')},
        {"/QRP is dropped", u"JA1ZZZ/QRP", u"2501", Question(u"25", u'1')},
        {"a letter after the slash is not judged", u"JA1ZZZ/P", u"2501", u""},
        {"7K to 7N are area 1; district shown with two digits", u"7K1ZZZ", u"0101", Question(u"01", u'1')},
        {"7N4 is area 1 too", u"7N4ZZZ", u"1001", u""},
        {"district 1 is area 8", u"JH8ZZZ", u"0105", u""},
        {"district 8 fits area 7", u"JA7ZZZ", u"0801", u""},
        {"district 8 fits area 0", u"JA0ZZZ", u"0801", u""},
        {"district 9 does not fit area 7", u"JA7ZZZ", u"0901", Question(u"09", u'7')},
        {"not a Japanese prefix", u"W1ZZZ", u"2501", u""},
        {"lower-case prefix is not judged", u"ja1zzz", u"2501", u""},
        {"a code of three characters", u"JA1ZZZ", u"101", u""},
        {"a code that begins with a letter", u"JA1ZZZ", u"A101", u""},
        {"a code of blanks", u"JA1ZZZ", u"    ", u""},
        {"blanks inside the code are removed", u"JA1ZZZ", u" 25 01 ", Question(u"25", u'1')},
        {"blanks inside the call are removed", u" JA 3ZZZ ", u"1001", Question(u"10", u'3')},
        {"district 0 fits no area", u"JA1ZZZ", u"0012", Question(u"00", u'1')},
        {"district 48 fits no area", u"JA6ZZZ", u"4801", Question(u"48", u'6')},
        {"a second character that is no digit is not judged", u"JA1ZZZ", u"1A23", u""},
        {"so is a point", u"JA6ZZZ", u"1.23", u""},
        {"a call too short for its area", u"JA", u"2501", u""},
        {"a full-width station name", u"JA1ZZZ", u"なとわ・えさん", u""},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // Both sides are turned into UTF-8 so that a failure prints readable text.
        EXPECT_EQ(common::ToUtf8(JudgeCallArea(c.call, c.code).question), common::ToUtf8(c.question));
    }
}

TEST(AreaCheck, AsksWithYesAndNoAndHandsBackTheCleanedCode) {
    platform::headless::HeadlessPlatform hp;
    // AreaCheck takes the code by reference and removes its blanks, even when the answer is No.
    // The second call below therefore starts from "2501".
    std::u16string code = u" 25 01 ";
    hp.dialogs.AnswerNextMessage(platform::MessageAnswer::No);
    EXPECT_EQ(viewer::AreaCheck(hp.dialogs, u"JA1ZZZ", code), viewer::AreaAnswer::No);
    EXPECT_EQ(code, u"2501");
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(hp.dialogs.Messages()[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(hp.dialogs.Messages()[0].title, u"Zelk");
    hp.dialogs.AnswerNextMessage(platform::MessageAnswer::Yes);
    EXPECT_EQ(viewer::AreaCheck(hp.dialogs, u"JA1ZZZ", code), viewer::AreaAnswer::Yes);
    std::u16string fits = u"1001";
    EXPECT_EQ(viewer::AreaCheck(hp.dialogs, u"JA1ZZZ", fits), viewer::AreaAnswer::NoQuestion);
    // The code that fits added no third box.
    EXPECT_EQ(hp.dialogs.Messages().size(), 2u);
}

// Real JCC and JCG codes of every district (one city and one gun each, and
// two ward codes): each fits exactly the call areas of its district.
TEST(AreaCheck, RealCodesOfEveryDistrictFitTheirCallAreaOnly) {
    const auto bytes = common::ReadWholeFile(common::PathFromText(bridge_test::DataFile("jcc_jcg_sample.csv")));
    ASSERT_TRUE(bytes.has_value());
    const std::u16string text = common::FromUtf8(*bytes);
    std::vector<std::u16string> lines;
    // Positions count from 1, and InStr gives 0 when nothing is found. The last line then ends one
    // past the text, which also ends the loop: in "ab\ncd" the lines start at 1 and 4, and the
    // next start, 7, is past the size of 5.
    for (std::size_t at = 1, next; at <= text.size(); at = next + 1) {
        next = common::InStr(text, u"\n", at);
        if (next == 0) next = text.size() + 1;
        lines.push_back(common::Mid(text, at, next - at));
    }
    int judged = 0;
    // Starts at 1 because the first line of the file is not a code row.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::u16string code = common::Left(lines[i], common::InStr(lines[i], u",") - 1);
        const int district = static_cast<int>(common::Val(common::Left(code, 2)));
        std::u16string fitting;
        // The branches test upper bounds from low to high, so their order matters: district 20
        // fails "<= 17" and takes area 2 from "<= 21". District 8 is the only one with two areas.
        if (district == 1) fitting = u"8";
        else if (district <= 7) fitting = u"7";
        else if (district == 8) fitting = u"70";
        else if (district == 9) fitting = u"0";
        else if (district <= 17) fitting = u"1";
        else if (district <= 21) fitting = u"2";
        else if (district <= 27) fitting = u"3";
        else if (district <= 30) fitting = u"9";
        else if (district <= 35) fitting = u"4";
        else if (district <= 39) fitting = u"5";
        else fitting = u"6";
        for (char16_t area = u'0'; area <= u'9'; ++area) {
            const std::u16string call = u"JA" + std::u16string(1, area) + u"ZZZ";
            const bool asked = !JudgeCallArea(call, code).question.empty();
            // InStr gives 0 for an area that is not among the fitting ones, and just then a
            // question is expected.
            EXPECT_EQ(asked, common::InStr(fitting, std::u16string(1, area)) == 0)
                << common::ToUtf8(lines[i]) << " with " << common::ToUtf8(call);
            // The portable suffix decides the same way.
            EXPECT_EQ(!JudgeCallArea(u"JA1ZZZ/" + std::u16string(1, area), code).question.empty(), asked);
        }
        ++judged;
    }
    // 47 districts with two codes each and two ward codes make 96. A file that is cut short or
    // read wrongly fails here instead of passing with fewer rows.
    EXPECT_EQ(judged, 96);
}

}  // namespace
