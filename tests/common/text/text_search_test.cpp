// Positions, cuts, replacing, trimming and case, as the algorithms count them:
// 1-based, 0 for "none", clamped instead of failing.

#include "common/text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using common::kToEnd;

struct FindCase {
    std::u16string text;
    std::u16string what;
    std::size_t start;
    std::size_t expected;
};

TEST(InStr, FindsFromAOneBasedStart) {
    const FindCase cases[] = {
        {u"ABCABC", u"BC", 1, 2},
        {u"ABCABC", u"BC", 2, 2},
        {u"ABCABC", u"BC", 3, 5},
        {u"ABCABC", u"BC", 6, 0},
        {u"ABCABC", u"BC", 7, 0},        // start beyond the end
        {u"ABCABC", u"BC", kToEnd, 0},
        {u"ABCABC", u"BC", 0, 2},        // 0 counts as 1
        {u"ABCABC", u"X", 1, 0},
        {u"", u"A", 1, 0},
        {u"ABC", u"", 1, 1},             // empty text to find: found at start
        {u"ABC", u"", 3, 3},
        {u"ABC", u"", 4, 0},
        {u"<QTHNAME>X</QTHNAME><QTH>1001</QTH>", u"<QTH>", 1, 21},  // whole tag, not a prefix
        {u"管理者よりのQTCです", u"QTC", 1, 7},
        {u"<LINESTART>1<LINESTART>2", u"<LINESTART>", 2, 13},
        // Characters sharing a byte with "<" (U+003C): U+3C00 has it as its
        // high byte, U+303C as its low byte; neither is a match.
        {u"\u3C00\u303C<A", u"<A", 1, 3},
        {u"\u3C00<\u303CA<", u"<A", 1, 0},
        {u"AB<", u"<", 1, 3},             // a match in the last character
        {u"\u303C\u3C3C<<A", u"<<A", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(common::ToUtf8(c.text + u" / " + c.what));
        EXPECT_EQ(common::InStr(c.text, c.what, c.start), c.expected) << "start " << c.start;
    }
    EXPECT_EQ(common::InStr(u"ABCABC", u"C"), 3u);  // start defaults to 1
}

TEST(InStrRev, FindsTheLastOccurrenceWithinTheFirstStartCharacters) {
    const FindCase cases[] = {
        {u"ABCABC", u"BC", kToEnd, 5},
        {u"ABCABC", u"BC", 6, 5},
        {u"ABCABC", u"BC", 5, 2},        // the match at 5 ends after 5
        {u"ABCABC", u"BC", 3, 2},
        {u"ABCABC", u"BC", 2, 0},
        {u"ABCABC", u"BC", 0, 0},
        {u"ABCABC", u"BC", 100, 5},      // beyond the end: the whole text
        {u"", u"A", kToEnd, 0},
        {u"ABC", u"", kToEnd, 3},
        {u"ABC", u"", 2, 2},
        {u"", u"", kToEnd, 0},
        // the last <LINESTART> that ends at or before the announcement tag
        {u"<LINESTART>1</LINESTART><LINESTART>2</LINESTART><ANNAUNCE>", u"<LINESTART>", 49, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(common::ToUtf8(c.text + u" / " + c.what));
        EXPECT_EQ(common::InStrRev(c.text, c.what, c.start), c.expected) << "start " << c.start;
    }
}

TEST(MidLeftRight, ClampToTheText) {
    EXPECT_EQ(common::Mid(u"ABCDEF", 2, 3), u"BCD");
    EXPECT_EQ(common::Mid(u"ABCDEF", 5), u"EF");
    EXPECT_EQ(common::Mid(u"ABCDEF", 5, 10), u"EF");
    EXPECT_EQ(common::Mid(u"ABCDEF", 6, 1), u"F");
    EXPECT_EQ(common::Mid(u"ABCDEF", 7), u"");
    EXPECT_EQ(common::Mid(u"ABCDEF", kToEnd, 2), u"");
    EXPECT_EQ(common::Mid(u"ABCDEF", 0, 2), u"AB");
    EXPECT_EQ(common::Mid(u"ABCDEF", 3, 0), u"");
    EXPECT_EQ(common::Mid(u"", 1), u"");
    EXPECT_EQ(common::Mid(u"2026/12/20", 6), u"12/20");  // the date part of a spot
    EXPECT_EQ(common::Mid(u"東京都港区", 3, 2), u"都港");

    EXPECT_EQ(common::Left(u"JA1ZZZ/1", 6), u"JA1ZZZ");
    EXPECT_EQ(common::Left(u"ABC", 5), u"ABC");
    EXPECT_EQ(common::Left(u"ABC", 0), u"");
    EXPECT_EQ(common::Left(u"", 3), u"");
    EXPECT_EQ(common::Right(u"12/20 10:15", 5), u"10:15");
    EXPECT_EQ(common::Right(u"ABC", 5), u"ABC");
    EXPECT_EQ(common::Right(u"ABC", 0), u"");
    EXPECT_EQ(common::Right(u"", 2), u"");
}

TEST(Replace, ReplacesEveryOccurrenceLeftToRightWithoutOverlap) {
    struct Case {
        std::u16string text, find, with, expected;
    };
    const Case cases[] = {
        {u"A&LT;B&LT;C", u"&LT;", u"<", u"A<B<C"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"aaaa", u"aa", u"a", u"aa"},       // the result is not searched again
        {u"abc", u"", u"x", u"abc"},          // nothing to find
        {u"a,b,,c", u",", u"", u"abc"},
        {u"", u"a", u"b", u""},
        {u"cq & test = 1", u"&", u"＆", u"cq ＆ test = 1"},
        {u"10＊01", u"＊", u"", u"1001"},
        {u"KH0/JA1ZZZ", u"/", u"//", u"KH0//JA1ZZZ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::Replace(c.text, c.find, c.with), c.expected) << common::ToUtf8(c.text);
    }
}

TEST(Replace, DecodesEntitiesInTheOrderThatKeepsAnEncodedAmpersand) {
    // "&AMP;LT;" is an encoded ampersand before the letters "LT;": decoding
    // the ampersand last leaves the entity text.
    auto decode = [](std::u16string_view s) {
        return common::Replace(common::Replace(common::Replace(s, u"&LT;", u"<"), u"&GT;", u">"), u"&AMP;", u"&");
    };
    EXPECT_EQ(decode(u"&AMP;LT;"), u"&LT;");
    EXPECT_EQ(decode(u"&LT;QSL&GT;"), u"<QSL>");
}

TEST(Trim, RemovesBlanksOnly) {
    struct Case {
        std::u16string text, left, right, both;
    };
    const Case cases[] = {
        {u"  a b  ", u"a b  ", u"  a b", u"a b"},
        {u"abc", u"abc", u"abc", u"abc"},
        {u"   ", u"", u"", u""},
        {u"", u"", u"", u""},
        {u"\ta\t", u"\ta\t", u"\ta\t", u"\ta\t"},                      // tabs are text
        {u"\u3000東京\u3000", u"\u3000東京\u3000", u"\u3000東京\u3000", u"\u3000東京\u3000"},  // so are full-width blanks
        {u" \0 "s, u"\0 "s, u" \0"s, u"\0"s},  // a NUL is text too
        {u"  >>>   ", u">>>   ", u"  >>>", u">>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(common::ToUtf8(c.text));
        EXPECT_EQ(common::LTrim(c.text), c.left);
        EXPECT_EQ(common::RTrim(c.text), c.right);
        EXPECT_EQ(common::Trim(c.text), c.both);
    }
}

TEST(Case, ChangesAsciiLettersOnly) {
    EXPECT_EQ(common::UCase(u"ja1zzz/p"), u"JA1ZZZ/P");
    EXPECT_EQ(common::UCase(u"<linestart>東京</linestart>"), u"<LINESTART>東京</LINESTART>");
    EXPECT_EQ(common::UCase(u"ａｂｃäé"), u"ａｂｃäé");
    EXPECT_EQ(common::UCase(u"azAZ@[`{"), u"AZAZ@[`{");
    EXPECT_EQ(common::LCase(u"AZaz@[`{"), u"azaz@[`{");
    EXPECT_EQ(common::LCase(u"JA1ZZZ ＡＢＣ"), u"ja1zzz ＡＢＣ");
    EXPECT_EQ(common::UCase(u""), u"");
}

}  // namespace
