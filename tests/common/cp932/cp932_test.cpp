// The CP932 codec: the characters the features meet, the rules for what CP932
// cannot hold and for bad bytes, and the whole table as Windows reads it.

#include "common/cp932.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace {

using namespace std::string_literals;

// A row of the decoding direction: the byte pair is one number with the lead byte on top, and the
// character is a single UTF-16 unit.
struct Mapping {
    std::uint16_t bytes;
    std::uint16_t unit;
};

// Every double-byte character: {bytes, UTF-16}.
constexpr Mapping kTable[] = {
#include "cp932_table.inc"
};

// The members stand in the opposite order to Mapping's, character first, so rows cannot be moved
// between the two tables unchanged.
struct Preferred {
    std::uint16_t unit;
    std::uint16_t bytes;
};

// Characters held at two places, with the place Windows writes: {UTF-16, bytes}.
constexpr Preferred kPreferred[] = {
#include "cp932_preferred.inc"
};

// Splits a pair into lead byte, then trail byte: 0x8160 gives "\x81\x60". The braces matter, as
// they make a string of two characters; parentheses would select the constructor taking a count
// and a character.
std::string Bytes(std::uint16_t pair) {
    return std::string{static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
}

// Tests that run in one direction use the same rows, with one member as the input and the other as
// the expected result.
struct CodecCase {
    const char* what;
    std::u16string text;
    std::string bytes;
};

// Both directions: text <-> bytes.
const CodecCase kRoundTrips[] = {
    {"ASCII", u"JA1ZZZ/1 7.0250 <LINESTART>&=?", "JA1ZZZ/1 7.0250 <LINESTART>&=?"},
    {"backslash and tilde stay ASCII", u"C:\\HAMLOG~1", "C:\\HAMLOG~1"},
    {"control characters and NUL", u"a\0\r\n\tb"s, "a\0\r\n\tb"s},
    {"half-width katakana: one byte each", u"ﾀﾞﾌﾞﾙｸﾘｯｸ｡", "\xC0\xDE\xCC\xDE\xD9\xB8\xD8\xAF\xB8\xA1"},
    {"kanji", u"東京都港区", "\x93\x8C\x8B\x9E\x93\x73\x8D\x60\x8B\xE6"},
    {"hiragana, katakana, full-width letters", u"あア１Ａ", "\x82\xA0\x83\x41\x82\x50\x82\x60"},
    {"ideographic space", u"\u3000", "\x81\x40"},
    {"full-width tilde", u"\uFF5E", "\x81\x60"},
    {"full-width asterisk", u"10＊01", "10\x81\x96" "01"},
    {"NEC row 13: circled digit", u"①⑳", "\x87\x40\x87\x53"},
    {"NEC row 13: company mark", u"㈱", "\x87\x8A"},
    {"NEC row 13: Roman numeral", u"Ⅰ", "\x87\x54"},
    {"IBM extension: small Roman numeral", u"ⅰ", "\xFA\x40"},
    {"IBM extension: kanji", u"髙﨑", "\xFB\xFC\xFA\xB1"},
    {"user-defined area", u"\uE000\uE757", "\xF0\x40\xF9\xFC"},
    {"mixed text", u"Orvane Last 25 for Hamlog (ALT+MH で on/off できます)",
     "Orvane Last 25 for Hamlog (ALT+MH \x82\xC5 on/off \x82\xC5\x82\xAB\x82\xDC\x82\xB7)"},
};

// A failed row is reported under its name and the loop goes on, so one run shows every row that is
// wrong.
void ExpectEncodes(std::span<const CodecCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(common::EncodeCp932(c.text), c.bytes) << c.what;
}

void ExpectDecodes(std::span<const CodecCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(common::DecodeCp932(c.bytes), c.text) << c.what;
}

TEST(Cp932, EncodesAndDecodesTheCharactersTheFeaturesMeet) {
    ExpectEncodes(kRoundTrips);
    ExpectDecodes(kRoundTrips);
}

// These rows are checked for encoding only, because several do not return to the same character:
// U+301C is written as 81 60, which reads back as U+FF5E.
TEST(Cp932, WritesCharactersHeldTwiceAtThePlaceWindowsWrites) {
    const CodecCase cases[] = {
        // JIS characters Unicode has twice: both forms give one byte pair
        {"wave dash", u"\u301C", "\x81\x60"},
        {"em dash", u"\u2014", "\x81\x5C"},
        {"double vertical line", u"\u2016", "\x81\x61"},
        {"minus sign", u"\u2212", "\x81\x7C"},
        {"cent sign", u"\u00A2", "\x81\x91"},
        {"pound sign", u"\u00A3", "\x81\x92"},
        {"not sign", u"\u00AC", "\x81\xCA"},
        // NEC and IBM rows holding the same character
        {"not sign of the IBM rows", u"\uFFE2", "\x81\xCA"},
        {"because", u"∵", "\x81\xE6"},
        {"kanji of the NEC-selected IBM rows", u"纊", "\xFA\x5C"},
    };
    ExpectEncodes(cases);
}

// Decoding only, for the mirrored reason: FA 54 reads as U+FFE2, but that character is written as
// 81 CA.
TEST(Cp932, ReadsEachPlaceOfACharacterHeldTwiceAsWindowsDoes) {
    const CodecCase cases[] = {
        {"wave dash reads as full-width tilde", u"\uFF5E", "\x81\x60"},
        {"horizontal bar", u"\u2015", "\x81\x5C"},
        {"parallel to", u"\u2225", "\x81\x61"},
        {"full-width hyphen-minus", u"\uFF0D", "\x81\x7C"},
        {"full-width not sign", u"\uFFE2", "\x81\xCA"},
        {"the IBM not sign reads the same", u"\uFFE2", "\xFA\x54"},
        {"the IBM Roman numeral reads as the NEC one", u"Ⅰ", "\xFA\x4A"},
        {"NEC-selected IBM kanji", u"纊", "\xED\x40"},
        {"the same kanji in the IBM rows", u"纊", "\xFA\x5C"},
    };
    ExpectDecodes(cases);
}

// The replacement goes by character, not by UTF-16 unit: a full surrogate pair gives one "?", and
// so does a lone half of one. The text after it must continue unharmed.
TEST(Cp932, WritesAQuestionMarkForEachCharacterItCannotHold) {
    const CodecCase cases[] = {
        {"yen sign is no backslash", u"\u00A5100", "?100"},
        {"overline is no tilde", u"\u203E", "?"},
        {"C1 control", u"\u0080\u009F", "??"},
        {"Latin letter", u"café", "caf?"},
        {"euro sign", u"€", "?"},
        {"hangul", u"한", "?"},
        {"replacement character", u"\uFFFD", "?"},
        {"a surrogate pair is one character", u"JA\U0001F600ZZ", "JA?ZZ"},
        {"lone high surrogate", u"a\xD800z", "a?z"},
        {"lone low surrogate", u"a\xDC00z", "a?z"},
        {"high surrogate at the end", u"a\xD800", "a?"},
        {"a refused character amid Japanese", u"東京€港区", "\x93\x8C\x8B\x9E?\x8D\x60\x8B\xE6"},
    };
    ExpectEncodes(cases);
}

// How much is consumed depends on the second byte. After 82, a byte that is no trail byte is kept
// and read by itself, so 82 7F gives U+FFFD and DEL. A valid but unassigned pair such as 85 40 is
// consumed whole and gives one U+FFFD.
TEST(Cp932, ReadsBadBytesAsReplacementCharactersWithoutLosingWhatFollows) {
    // Pairs are formed strictly from left to right: in 82 82 A0 the first two bytes make a
    // character and A0 is left over as bad, although 82 A0 would be a character too. "A" is a
    // separate literal after \x40, or it would join the escape.
    const CodecCase cases[] = {
        {"lead byte at the end", u"A\uFFFD", "A\x82"},
        {"lone lead byte", u"\uFFFD", "\x82"},
        {"lead byte before a byte that is no trail byte", u"\uFFFD ZZ", "\x82 ZZ"},
        {"lead byte before DEL, which is no trail byte", u"\uFFFD\x7F", "\x82\x7F"},
        {"every lead byte is a trail byte too", u"\uFF42\uFFFD", "\x82\x82\xA0"},
        {"lead byte before NUL", u"\uFFFD\0"s, "\x82\0"s},
        {"bytes that start no character", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", "\x80\xA0\xFD\xFE\xFF"},
        {"unassigned pair: one replacement", u"\uFFFDA", "\x85\x40" "A"},
        {"unassigned pair amid kanji", u"東\uFFFD京", "\x93\x8C\xEB\x40\x8B\x9E"},
        {"lead byte with a trail byte that is ASCII", u"、", "\x81\x41"},
    };
    ExpectDecodes(cases);
}

TEST(Cp932, NeverReadsPastTheEndOfTheBytes) {
    // The byte after the view would complete the pair; it must not be read.
    const std::string buffer = "\x82\xA0";
    // The view ends after the lead byte, so U+FFFD is expected; a decoder that looked one byte
    // further would return a hiragana letter.
    EXPECT_EQ(common::DecodeCp932(std::string_view(buffer.data(), 1)), u"\uFFFD");
    EXPECT_EQ(common::DecodeCp932(std::string_view(buffer.data(), 0)), u"");
    EXPECT_EQ(common::DecodeCp932(""), u"");
    EXPECT_EQ(common::EncodeCp932(u""), "");
}

// The length is that of the encoded text, so it must agree with EncodeCp932, including the "?"
// written for what cannot be held.
TEST(Cp932, CountsDoubleByteCharactersAndBytes) {
    struct Case {
        char16_t c;
        bool doubleByte;
    };
    const Case chars[] = {
        {u'A', false},  {u'0', false},  {u'\0', false}, {u'ｱ', false},       {u'ﾟ', false},
        {u'ア', true},  {u'東', true},  {u'＊', true},  {u'\u3000', true},   {u'\uFF5E', true},
        {u'\u301C', true}, {u'①', true}, {u'髙', true}, {u'\u00A5', false},  {u'€', false},
        {u'\xD800', false},
    };
    for (const auto& c : chars) {
        // The cast makes the message show the code as a hex number instead of streaming a
        // char16_t.
        EXPECT_EQ(common::IsDoubleByteChar(c.c), c.doubleByte) << "U+" << std::hex << unsigned(c.c);
    }
    EXPECT_EQ(common::Cp932Length(u"東京都港区"), 10u);  // not 5
    EXPECT_EQ(common::Cp932Length(u"JA1ZZZ"), 6u);
    // The voiced sound mark is a half-width character of its own, so it adds a byte.
    EXPECT_EQ(common::Cp932Length(u"ﾊﾑﾛｸﾞ"), 5u);
    // Six full-width characters give 12 bytes and the ASCII blank one more.
    EXPECT_EQ(common::Cp932Length(u"道の駅 たかの"), 13u);
    EXPECT_EQ(common::Cp932Length(u"\U0001F600"), 1u);  // its "?"
    EXPECT_EQ(common::Cp932Length(u""), 0u);
}

// Tries every lead and trail combination: 60 lead bytes times 188 trail bytes, or 11280 pairs.
// Those absent from the table must decode to exactly one U+FFFD.
TEST(Cp932, DecodesEveryDoubleByteCharacterAsWindowsDoes) {
    std::map<std::uint16_t, char16_t> table;
    for (const auto& m : kTable) table.emplace(m.bytes, static_cast<char16_t>(m.unit));
    // emplace ignores a key it already has, so equal sizes prove that no byte pair is listed
    // twice.
    ASSERT_EQ(table.size(), std::size(kTable));
    std::string failures;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // Bytes A0 to DF are no lead bytes: A1 to DF are half-width katakana by themselves, and A0
        // starts no character.
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const auto pair = static_cast<std::uint16_t>(lead << 8 | trail);
            const auto found = table.find(pair);
            const std::u16string expected(1, found == table.end() ? u'\uFFFD' : found->second);
            // Wrong pairs are gathered into one string, so a broken table gives a single readable
            // list rather than thousands of failure messages.
            if (common::DecodeCp932(Bytes(pair)) != expected) failures += common::ToUtf8(common::Hex(pair)) + " ";
        }
    }
    EXPECT_EQ(failures, "");
}

TEST(Cp932, EncodesEveryCharacterOfTheBasicPlaneAsWindowsDoes) {
    // Expected: the one place of a character in the table, the preferred
    // place of one held twice, the same byte pair for the twins Unicode has,
    // one byte for ASCII and half-width katakana, else "?".
    std::map<char16_t, std::string> expected;
    // For a character held twice, emplace keeps the place met first. The preferred table must
    // therefore come afterwards and assign with [], which replaces that entry.
    for (const auto& m : kTable) expected.emplace(static_cast<char16_t>(m.unit), Bytes(m.bytes));
    for (const auto& m : kPreferred) expected[static_cast<char16_t>(m.unit)] = Bytes(m.bytes);
    const std::pair<char16_t, std::uint16_t> twins[] = {
        {u'\u301C', 0x8160}, {u'\u2014', 0x815C}, {u'\u2016', 0x8161}, {u'\u2212', 0x817C},
        {u'\u00A2', 0x8191}, {u'\u00A3', 0x8192}, {u'\u00AC', 0x81CA},
    };
    for (const auto& [unit, bytes] : twins) expected[unit] = Bytes(bytes);
    for (char16_t c = 0; c < 0x80; ++c) expected[c] = std::string(1, static_cast<char>(c));
    // Maps the range in one step: U+FF61 becomes A1 and U+FF9F, 0x3E further on, becomes DF.
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) expected[c] = std::string(1, static_cast<char>(c - 0xFF61 + 0xA1));

    std::string failures;
    // The counter is wider than char16_t on purpose: a 16-bit one would wrap from FFFF to 0 and
    // the loop would not end. Lone surrogates are part of the range and expect "?".
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        const auto found = expected.find(c);
        const std::string want = found == expected.end() ? "?" : found->second;
        if (common::EncodeCp932(std::u16string(1, c)) != want) failures += common::ToUtf8(common::Hex(u)) + " ";
    }
    EXPECT_EQ(failures, "");
}

TEST(Cp932, ReadsBackWhatItWrites) {
    // Encoding what was decoded gives the same bytes (the preferred place of
    // a character held twice), and a text without such characters survives.
    std::string all;
    for (const auto& m : kTable) all += Bytes(m.bytes);
    const std::u16string decoded = common::DecodeCp932(all);
    // One unit for each pair shows that, run together, the pairs are still split at the right
    // bytes.
    ASSERT_EQ(decoded.size(), std::size(kTable));
    // The result is compared with the first encoding, not with the table's bytes, since that
    // encoding may move a character: ED 40 is written back as FA 5C. From then on the bytes must
    // stay the same.
    EXPECT_EQ(common::EncodeCp932(common::DecodeCp932(common::EncodeCp932(decoded))), common::EncodeCp932(decoded));
    // Mixes one-byte and two-byte characters with ASCII tags. A wave dash U+301C could not stand
    // here, because it would come back as U+FF5E.
    const std::u16string page = u"<LINESTART>123</LINESTART><QTHNAME>東京都港区</QTHNAME><COMMENTS>ﾃｽﾄ ①～</COMMENTS>";
    EXPECT_EQ(common::DecodeCp932(common::EncodeCp932(page)), page);
}

}  // namespace
