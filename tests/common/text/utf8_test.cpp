// UTF-8 for paths and the Qt shell: round trips, and bad bytes that become
// U+FFFD without swallowing what follows.

#include "common/text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Utf8, RoundTripsEveryPlane) {
    const std::u16string texts[] = {
        u"", u"JA1ZZZ", u"東京都港区", u"ﾀﾞﾌﾞﾙｸﾘｯｸ", u"Zelk画面.bmp", u"\u00E9\u07FF\u0800\uFFFF",
        u"\U0001F600 \U0010FFFF", u"a\0b"s,
    };
    for (const auto& text : texts) {
        EXPECT_EQ(common::FromUtf8(common::ToUtf8(text)), text) << common::ToUtf8(text);
    }
    EXPECT_EQ(common::ToUtf8(u"東京"), "\xE6\x9D\xB1\xE4\xBA\xAC");
    EXPECT_EQ(common::ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf8, ReplacesBadInputCharacterByCharacter) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"A\x80Z", u"A\uFFFDZ"},               // a stray continuation byte
        {"\xE6\x9D", u"\uFFFD"},               // cut off at the end: one replacement
        {"\xE6\x9D" "A", u"\uFFFDA"},           // cut off before a new character
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong "/" is no "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::FromUtf8(c.bytes), c.expected);
    }
    // A lone surrogate in UTF-16 has no UTF-8 form.
    EXPECT_EQ(common::ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(common::ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

}  // namespace
