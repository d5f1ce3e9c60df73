// The reply form of the rig daemon as the client reads it: where a reply
// ends (its RPRT line), its values and its code, also in the forms other
// versions of the daemon write (a decimal frequency, CR LF line ends).

#include <gtest/gtest.h>

#include <string>

#include "peers/rig/rig_protocol.h"
#include "tests/support/name_of_case.h"

namespace {

using namespace peers::rig;

struct LengthCase {
    const char* name;
    std::string received;
    std::size_t length;
};

class ReplyLengthRule : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReplyLengthRule, AReplyIsWholeOnceItsRprtLineHasEnded) {
    EXPECT_EQ(ReplyLength(GetParam().received), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLengthRule,
    ::testing::Values(LengthCase{"nothing_yet", "", 0}, LengthCase{"values_without_report", "get_freq:\nFrequency: 7025000\n", 0},
                      LengthCase{"report_line_not_ended", "set_freq: 7025000\nRPRT 0", 0},
                      LengthCase{"whole_reply", "get_freq:\nFrequency: 7025000\nRPRT 0\n", 36},
                      LengthCase{"first_of_two_replies", "RPRT 0\nset_mode: CW 0\nRPRT 0\n", 7},
                      LengthCase{"crlf_line_ends", "set_freq: 1\r\nRPRT -1\r\n", 22},
                      LengthCase{"report_word_inside_a_value_is_no_end", "info: xRPRT 0\n", 0}),
    test_support::NameOfCase());

TEST(ReplyRule, ValuesAndCodeOfAWholeReply) {
    const std::optional<Reply> reply = ParseReply("get_mode:\nMode: PKTUSB\nPassband: 3000\nRPRT 0\n");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->code, 0);
    EXPECT_EQ(ModeOf(*reply), "PKTUSB");
    EXPECT_EQ(reply->Value("Passband"), "3000");
    EXPECT_EQ(FrequencyOf(*reply), std::nullopt);
}

TEST(ReplyRule, AnErrorCodeIsToldApartFromAValue) {
    const std::optional<Reply> refused = ParseReply("set_freq: 7025000\nRPRT -11\n");
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->code, -11);
    EXPECT_EQ(ParseReply("RPRT x\n"), std::nullopt);
    EXPECT_EQ(ParseReply("Frequency: 7025000\n"), std::nullopt);
}

struct FrequencyCase {
    const char* name;
    std::string reply;
    std::optional<long long> hz;
};

class FrequencyRule : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyRule, FrequencyLineInHz) {
    const std::optional<Reply> reply = ParseReply(GetParam().reply);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(FrequencyOf(*reply), GetParam().hz);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyRule,
    ::testing::Values(FrequencyCase{"integer", "get_freq:\nFrequency: 7025000\nRPRT 0\n", 7025000},
                      FrequencyCase{"decimal_of_other_versions", "get_freq:\r\nFrequency: 14074000.000000\r\nRPRT 0\r\n", 14074000},
                      FrequencyCase{"fraction_rounds", "Frequency: 144200000.6\nRPRT 0\n", 144200001},
                      FrequencyCase{"decimal_comma_is_no_number", "Frequency: 7025000,5\nRPRT 0\n", std::nullopt},
                      FrequencyCase{"no_number", "Frequency: VFOA\nRPRT 0\n", std::nullopt},
                      FrequencyCase{"missing", "get_freq:\nRPRT 0\n", std::nullopt}),
    test_support::NameOfCase());

}  // namespace
