/*
 * Pins down the matching rules of the watch: how typed text becomes a condition, how a spot is
 * compared with it, and what text a hit produces. The first tests call the band, frequency and
 * code helpers directly with plain text. The later ones build a condition and a batch of spots,
 * run MatchCondition over the prepared batch, and read the hit lines and the title from the
 * report. The report is an in-out argument, so conditions run one after another gather their lines
 * in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/watch/watch_condition.h"

namespace {

using viewer::ConditionFromDialog;
using viewer::HitReport;
using viewer::SpotRecord;
using viewer::WatchCondition;

// Frequency and call come first here because nearly every case sets them, while the record itself
// starts with the time. The frequency is text in kHz. The three members after the mode stay empty
// and the last flag false.
SpotRecord Spot(std::u16string freq, std::u16string call, std::u16string code = u"1001",
             std::u16string qthName = u"千代田区", std::u16string time = u"2026/12/20 12:34", std::u16string mode = u"CW") {
    return SpotRecord{std::move(time), std::move(freq), std::move(call), std::move(code), std::move(qthName), std::move(mode), {}, {}, {}, false};
}

// Starts from an empty report on each call, so a hit found by one case can't leak into the next.
HitReport Match(const WatchCondition& condition, const std::vector<SpotRecord>& batch) {
    HitReport report;
    viewer::MatchCondition(condition, viewer::PreparedBatch(batch), report);
    return report;
}

// The closing point makes a stored band comparable with the whole-MHz text of a spot: "14.07" is
// cut to "14.", and "7" becomes "7." and so can't be taken for the start of "70.". Blank input
// must stay empty rather than become ".", since an empty field means the condition doesn't use it.
TEST(StoredBandRule, AppendsAndCutsAtTheFirstPoint) {
    EXPECT_EQ(viewer::StoredBand(u" 7 "), u"7.");
    EXPECT_EQ(viewer::StoredBand(u"14.07"), u"14.");
    EXPECT_EQ(viewer::StoredBand(u"144"), u"144.");
    EXPECT_EQ(viewer::StoredBand(u"all"), u"all.");
    EXPECT_EQ(viewer::StoredBand(u"  "), u"");
}

// The input is kHz and the result whole MHz with its point: 431050 is 431.05 MHz and gives "431.".
// Text that isn't a number counts as 0 and gives "0.", the same as any frequency below 1 MHz.
TEST(WholeMhzRule, RoundsThroughSinglePrecisionAndCutsAfterThePoint) {
    EXPECT_EQ(viewer::WholeMhzText(u"7074.5"), u"7.");
    EXPECT_EQ(viewer::WholeMhzText(u"475"), u"0.");
    EXPECT_EQ(viewer::WholeMhzText(u"431050"), u"431.");
    EXPECT_EQ(viewer::WholeMhzText(u"no number"), u"0.");
    // 6999.99999 kHz rounds to 7.0000 MHz in single precision.
    EXPECT_EQ(viewer::WholeMhzText(u"6999.99999"), u"7.");
    // The hit line uses four decimals and drops a leading zero, so 475 kHz reads ".4750" here but
    // "0." in the band comparison above.
    EXPECT_EQ(viewer::HitLineMhz(u"475"), u".4750");
    EXPECT_EQ(viewer::HitLineMhz(u"7074.5"), u"7.0745");
}

// The name becomes part of the GoogleTest test name, so it must be unique in its table and hold
// only letters, digits and underscores.
struct CodeCase {
    const char* name;
    std::u16string condition;
    std::u16string spotCode;
    bool matches;
};

class CodeLengthRule : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeLengthRule, PassesByTheConditionsLength) {
    EXPECT_EQ(viewer::CodeMatches(GetParam().condition, GetParam().spotCode), GetParam().matches);
}

// The length of the condition picks the rule. Five characters match the same code or that code
// plus one letter: "01001" takes "01001A" but not "010011". Four characters need an equal code, so
// "0100" doesn't match "01001" as a prefix. Lengths three and seven fail even when both texts are
// identical.
INSTANTIATE_TEST_SUITE_P(Cases, CodeLengthRule,
                         ::testing::Values(CodeCase{"five_equal", u"01001", u"01001", true},
                                           CodeCase{"five_in_letter_suffixed_six", u"01001", u"01001A", true},
                                           CodeCase{"five_in_digit_six", u"01001", u"010011", false},
                                           CodeCase{"five_not_in_four", u"01001", u"0100", false},
                                           CodeCase{"four_equal", u"0100", u"0100", true},
                                           CodeCase{"four_not_prefix", u"0100", u"01001", false},
                                           CodeCase{"six_equal", u"10001A", u"10001A", true},
                                           CodeCase{"three_never", u"100", u"100", false},
                                           CodeCase{"seven_never", u"1000112", u"1000112", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct MatchCase {
    const char* name;
    WatchCondition condition;
    SpotRecord spot;
    bool hit;
};

class MatchRules : public ::testing::TestWithParam<MatchCase> {};

// MatchCondition is judged by its effect on the report: any hit text counts as a hit, and its
// length is printed when the expectation fails.
TEST_P(MatchRules, AllUsedFieldsMustMatch) {
    const HitReport report = Match(GetParam().condition, {GetParam().spot});
    EXPECT_EQ(!report.hitText.empty(), GetParam().hit) << report.hitText.size();
}

// Bands compare as whole MHz: "430" is stored as "430.", while 431050 kHz gives "431." and misses.
// Calls and place names are searched anywhere in the spot's text, so "JA1" is found in 7JA1X, and
// a typed "a1" in DA1ZID because case is levelled. Fields left empty are skipped, but a condition
// with no field at all matches nothing. The band ALL hits even though the call ZZ9 doesn't fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchRules,
    ::testing::Values(
        MatchCase{"band_430_not_431", ConditionFromDialog(u"430", u"", u"", u""), Spot(u"431050", u"JA1ABC"), false},
        MatchCase{"band_430_at_430", ConditionFromDialog(u"430", u"", u"", u""), Spot(u"430100", u"JA1ABC"), true},
        MatchCase{"band_7_at_7074_5", ConditionFromDialog(u"7", u"", u"", u""), Spot(u"7074.5", u"JA1ABC"), true},
        MatchCase{"call_ja1_not_in_da1zid", ConditionFromDialog(u"", u"JA1", u"", u""), Spot(u"7025", u"DA1ZID"), false},
        MatchCase{"call_ja1_in_7ja1x", ConditionFromDialog(u"", u"JA1", u"", u""), Spot(u"7025", u"7JA1X"), true},
        MatchCase{"call_ja1_not_ja2", ConditionFromDialog(u"", u"JA1", u"", u""), Spot(u"7025", u"JA2ABC"), false},
        MatchCase{"call_a1_in_da1zid", ConditionFromDialog(u"", u"a1", u"", u""), Spot(u"7025", u"DA1ZID"), true},
        MatchCase{"band_and_call_both", ConditionFromDialog(u"14", u"JA1", u"", u""), Spot(u"14025", u"JA1XYZ"), true},
        MatchCase{"band_and_call_wrong_call", ConditionFromDialog(u"14", u"JA1", u"", u""), Spot(u"14025", u"JA2ABC"), false},
        MatchCase{"qth_inside_name", ConditionFromDialog(u"", u"", u"", u"代田"), Spot(u"7025", u"JA1A"), true},
        MatchCase{"code_and_qth", ConditionFromDialog(u"", u"", u"01001", u"札幌"), Spot(u"7025", u"JA8A", u"01001A", u"札幌市中央区"), true},
        MatchCase{"empty_condition", ConditionFromDialog(u"", u"", u"", u""), Spot(u"7025", u"JA1A"), false},
        MatchCase{"all_ignores_the_rest", ConditionFromDialog(u"ALL", u"ZZ9", u"", u""), Spot(u"7025", u"JA1A"), true}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The line holds the time without its date, call, MHz, mode, place name and code, parted by
// blanks. The title repeats only the call and the frequency.
TEST(MatchCondition, HitLineAndTitleOfAConditionHit) {
    const HitReport report =
        Match(ConditionFromDialog(u"", u"JA1", u"", u""), {Spot(u"475", u"JA1ABC", u"1001", u"千代田区", u"2026/12/20 09:05", u"CW")});
    EXPECT_EQ(report.hitText, u"09:05 JA1ABC .4750 CW 千代田区 1001");
    EXPECT_EQ(report.hitTitle, u"JA1ABC .4750");
}

// The batch is ordered newest first. JA1NEW and JA1OLD both fit the condition, yet only the first
// of them is reported.
TEST(MatchCondition, TwoMatchesInOneBatchGiveOneLineForTheNewer) {
    const std::vector<SpotRecord> batch = {Spot(u"7025", u"JA1NEW", u"1001", u"a", u"2026/12/20 12:03"),
                                        Spot(u"7030", u"JA2XYZ", u"1001", u"b", u"2026/12/20 12:02"),
                                        Spot(u"7035", u"JA1OLD", u"1001", u"c", u"2026/12/20 12:01")};
    const HitReport report = Match(ConditionFromDialog(u"", u"JA1", u"", u""), batch);
    EXPECT_EQ(report.hitText, u"12:03 JA1NEW 7.0250 CW a 1001");
    EXPECT_EQ(report.hitTitle, u"JA1NEW 7.0250");
}

// With ALL the frequency keeps the spot's own kHz text, so "7025.0" isn't reshaped. Lines are
// joined by CR LF with none after the last, and the second and third spots carry -2 and -3 behind
// their codes.
TEST(MatchCondition, AllReportsEverySpotWithPositionsAfterTheFirst) {
    const std::vector<SpotRecord> batch = {Spot(u"7025.0", u"JA1A", u"1001", u"a", u"2026/12/20 12:03"),
                                        Spot(u"14025", u"JA2B", u"1002", u"b", u"2026/12/20 12:02"),
                                        Spot(u"50100", u"JA3C", u"1003", u"c", u"2026/12/20 12:01")};
    const HitReport report = Match(ConditionFromDialog(u"all", u"", u"", u""), batch);
    EXPECT_EQ(report.hitText,
              u"12:03 JA1A 7025.0 CW a 1001\r\n12:02 JA2B 14025 CW b 1002-2\r\n12:01 JA3C 50100 CW c 1003-3");
    // The title names the oldest spot of the batch, in kHz.
    EXPECT_EQ(report.hitTitle, u"JA3C 50100");
}

// Both conditions hit the same spot and the line appears twice: hits aren't merged across
// conditions, and the separator goes in front of a later line. The lower-case "ja1" also shows
// that list conditions are upper-cased.
TEST(MatchCondition, LaterConditionsAppendToTheSameReport) {
    const std::vector<SpotRecord> batch = {Spot(u"7025", u"JA1A")};
    HitReport report;
    const viewer::PreparedBatch prepared(batch);
    viewer::MatchCondition(viewer::ConditionFromList(u"7", u"", u"", u""), prepared, report);
    viewer::MatchCondition(viewer::ConditionFromList(u"", u"ja1", u"", u""), prepared, report);
    EXPECT_EQ(report.hitText, u"12:34 JA1A 7.0250 CW 千代田区 1001\r\n12:34 JA1A 7.0250 CW 千代田区 1001");
}

}  // namespace
