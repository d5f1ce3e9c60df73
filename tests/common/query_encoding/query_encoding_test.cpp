// Query values as percent-encoded CP932: what the sender puts in a URL and
// what the stand-in site reads back.

#include "common/query_encoding.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* what;
    std::u16string value;
    std::string encoded;
};

// The encoding test and the read-back test both walk this table, so a new row must hold in both
// directions or be skipped there. The escapes are made from the CP932 bytes, not from UTF-8: 東 is
// 93 8C and becomes %93%8C.
const Case kCases[] = {
    {"unreserved characters stay", u"JA1ZZZ-7.0_2~", "JA1ZZZ-7.0_2~"},
    {"separators of a query", u"a&b=c", "a%26b%3Dc"},
    {"blank", u"cq test", "cq%20test"},
    {"plus", u"1+1", "1%2B1"},
    {"percent", u"100%", "100%25"},
    {"slash, question mark, hash", u"/?#", "%2F%3F%23"},
    {"kanji by their CP932 bytes", u"東京", "%93%8C%8B%9E"},
    {"half-width katakana", u"ﾀｶﾉ", "%C0%B6%C9"},
    {"full-width ampersand of the remarks", u"＆＝", "%81%95%81%81"},
    {"a character CP932 cannot hold", u"€", "%3F"},
    {"empty", u"", ""},
};

TEST(PercentEncodeCp932, EncodesEveryByteThatIsNotUnreserved) {
    for (const auto& c : kCases) {
        EXPECT_EQ(common::PercentEncodeCp932(c.value), c.encoded) << c.what;
    }
}

TEST(PercentDecodeCp932, ReadsBackWhatTheEncoderWrites) {
    for (const auto& c : kCases) {
        if (c.value == u"€") continue;  // written as "?"
        EXPECT_EQ(common::PercentDecodeCp932(c.encoded), std::optional<std::u16string>(c.value)) << c.what;
    }
}

// The decoder accepts more than the encoder writes: a blank is encoded as %20, yet + is read as a
// blank too. 0x93 alone is the first half of a two-byte character; it becomes U+FFFD and the
// result still has a value.
TEST(PercentDecodeCp932, ReadsWhatFormsAndOtherClientsWrite) {
    struct Decode {
        const char* what;
        std::string query;
        std::u16string expected;
    };
    const Decode cases[] = {
        {"plus is a blank", "cq+test", u"cq test"},
        {"lower-case hex digits", "%93%8c%8b%9e", u"東京"},
        {"bytes sent unescaped", "JA1ZZZ/1", u"JA1ZZZ/1"},
        {"a cut-off character", "%93", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::PercentDecodeCp932(c.query), std::optional<std::u16string>(c.expected)) << c.what;
    }
}

// A bad escape voids the whole text, including the good part before it, as in abc%4. In %%41 the
// first percent is followed by %4, so it is not read as a percent sign and an A.
TEST(PercentDecodeCp932, RejectsAPercentWithoutTwoHexDigits) {
    const std::string rejected[] = {"%", "abc%", "%4", "abc%4", "%G0", "%0G", "%%41"};
    for (const auto& query : rejected) {
        EXPECT_EQ(common::PercentDecodeCp932(query), std::nullopt) << query;
    }
}

}  // namespace
