/*
 * Checks the command line between viewer and sender: address, target and link flag are joined with
 * equals signs on one side and split at the first two on the other, without escaping in either
 * direction.
 */
#include "common/sender_contract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::ParseSenderCommandLine;
using common::SenderCommandLine;

TEST(SenderCommandLine, TheViewerJoinsAddressTargetAndLinkFlagWithEqualsSigns) {
    EXPECT_EQ(common::FormatSenderCommandLine({u"http://spot.orvane.test/orvane", u"6", u"1"}),
              u"http://spot.orvane.test/orvane=6=1");
    // The address is passed as it is, "=" and all.
    EXPECT_EQ(common::FormatSenderCommandLine({u"http://x.test/a?b=c", u"6", u"0"}), u"http://x.test/a?b=c=6=0");
}

struct ParseCase {
    const char* rule;
    std::u16string text;
    SenderCommandLine expected;
};

// The flag is whatever follows the second equals sign, and anything but exactly 1 becomes 0. In
// the row with a?b=c=6=1 the address ends at the first sign, the target is c, and the rest, 6=1,
// turns into 0. Missing parts give empty text and a flag of 0, not an error.
TEST(SenderCommandLine, TheSenderSplitsAtTheFirstTwoEqualsSigns) {
    const ParseCase cases[] = {
        {"the viewer's line", u"http://spot.orvane.test/orvane=6=1", {u"http://spot.orvane.test/orvane", u"6", u"1"}},
        {"link off", u"http://board.test/bbs.cgi=3=0", {u"http://board.test/bbs.cgi", u"3", u"0"}},
        {"a link flag other than 1 is 0", u"http://a.test=6=yes", {u"http://a.test", u"6", u"0"}},
        {"nothing is trimmed", u" http://a.test = 6 =1", {u" http://a.test ", u" 6 ", u"1"}},
        {"an address holding = splits wrongly", u"http://x.test/a?b=c=6=1", {u"http://x.test/a?b", u"c", u"0"}},
        {"no second separator", u"http://a.test=6", {u"http://a.test", u"6", u"0"}},
        {"no separator at all", u"http://a.test", {u"http://a.test", u"", u"0"}},
        {"empty line", u"", {u"", u"", u"0"}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(ParseSenderCommandLine(c.text), c.expected) << c.rule;
}

// The round trip depends on an address without an equals sign and a flag of 0 or 1; with a?b=c the
// line would not come back the same.
TEST(SenderCommandLine, WhatTheViewerWritesTheSenderReadsBack) {
    const SenderCommandLine line{u"http://127.0.0.1:8080/orvane", std::u16string(common::kClusterSiteTarget), u"1"};
    EXPECT_EQ(ParseSenderCommandLine(common::FormatSenderCommandLine(line)), line);
}

}  // namespace
