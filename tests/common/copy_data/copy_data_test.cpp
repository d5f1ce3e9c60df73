// CopyDataText: the buffer handed to another program's window, and the rule
// by which a received one is read.

#include "common/copy_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::BuildCopyDataText;
using common::ByteCountRule;
using common::ReadCopyDataText;
using namespace std::string_literals;

// The field is measured in characters, not bytes: the five-character place name takes 10 bytes and
// 251 blanks, so its buffer is 261 bytes plus the NUL, while a six-letter call gives 256 plus the
// NUL.
TEST(BuildCopyDataText, PutsTheTrimmedTextInABlankFilledFieldOf256Characters) {
    const std::string kTokyoMinato = "\x93\x8C\x8B\x9E\x93\x73\x8D\x60\x8B\xE6";
    struct Case {
        const char* what;
        std::u16string text;
        ByteCountRule rule;
        std::string field;   // the text's bytes at the start of the field
        std::size_t blanks;  // then blanks up to 256 characters
        // Counts the trimmed text only, never the blanks or the NUL. Under the Characters rule it
        // can be less than the bytes used: 5 for a name of 10 bytes.
        std::uint32_t cbData;
    };
    const Case cases[] = {
        {"call sign", u"JA1ZZZ", ByteCountRule::Characters, "JA1ZZZ", 250, 6},
        {"blanks around are trimmed", u"  7.0250  ", ByteCountRule::Characters, "7.0250", 250, 6},
        {"location name by bytes", u"東京都港区", ByteCountRule::Bytes, kTokyoMinato, 251, 10},
        {"location name by characters", u"東京都港区", ByteCountRule::Characters, kTokyoMinato, 251, 5},
        {"half-width katakana by bytes", u"ﾀｶﾉ", ByteCountRule::Bytes, "\xC0\xB6\xC9", 253, 3},
        {"empty text: a request", u"", ByteCountRule::Characters, "", 256, 0},
        {"blanks only", u"   ", ByteCountRule::Bytes, "", 256, 0},
    };
    for (const auto& c : cases) {
        // Names the row in the message of whichever of the three checks below fails.
        SCOPED_TRACE(c.what);
        const auto message = BuildCopyDataText(107, c.text, c.rule);
        EXPECT_EQ(message.dwData, 107u);
        EXPECT_EQ(message.cbData, c.cbData);
        EXPECT_EQ(message.lpData, c.field + std::string(c.blanks, ' ') + '\0');
    }
}

TEST(BuildCopyDataText, CutsALongTextTo256CharactersAndCountsWhatIsInTheField) {
    const std::u16string longCall(300, u'A');
    const auto byCharacters = BuildCopyDataText(0, longCall, ByteCountRule::Characters);
    EXPECT_EQ(byCharacters.lpData, std::string(256, 'A') + '\0');
    EXPECT_EQ(byCharacters.cbData, 256u);

    // Each of these characters takes two bytes, so the cut at 256 characters leaves 512 bytes, and
    // the NUL makes 513.
    const std::u16string longName(300, u'東');
    const auto byBytes = BuildCopyDataText(12, longName, ByteCountRule::Bytes);
    // An assertion that stops the test, because substr(510) below throws on a buffer shorter than
    // 510 bytes.
    ASSERT_EQ(byBytes.lpData.size(), 513u);
    EXPECT_EQ(byBytes.cbData, 512u);  // never more than the field holds
    // The last whole character sits at bytes 510 and 511, which shows that the cut does not split
    // a pair.
    EXPECT_EQ(byBytes.lpData.substr(510), "\x93\x8C"s + '\0');
}

TEST(BuildCopyDataText, KeepsTheDataTag) {
    // 196609 is 3 * 65536 + 1, so a tag narrowed to 16 bits would come back as 1 and fail here.
    EXPECT_EQ(BuildCopyDataText(196609, u"JA1ZZZ/1", ByteCountRule::Characters).dwData, 196609u);
    EXPECT_EQ(BuildCopyDataText(0, u"JA1ZZZ+1001+NOR+7.0250+", ByteCountRule::Characters).cbData, 23u);
}

// The count is applied to the raw bytes before decoding. A count of 3 over two-byte characters
// therefore keeps one character and a lone lead byte, which reads as U+FFFD. Only outer blanks go:
// the one inside "JA 1" stays.
TEST(ReadCopyDataText, TakesExactlyCbDataBytesDecodedWithoutNulsAndBlanks) {
    struct Case {
        const char* what;
        std::string data;
        std::uint32_t cbData;
        std::u16string expected;
    };
    const Case cases[] = {
        {"the count ends the text", "JA1ZZZ" + std::string(250, ' ') + '\0', 6, u"JA1ZZZ"},
        {"the count can end it early", "JA1ZZZ/3", 6, u"JA1ZZZ"},
        {"padded with NULs", "7.0250\0\0\0\0"s, 10, u"7.0250"},
        {"padded with blanks", "  144.2000   ", 13, u"144.2000"},
        {"NULs inside are removed", "JA\0\0 1\0"s, 7, u"JA 1"},
        {"Japanese by bytes", "\x93\x8C\x8B\x9E\x93\x73", 6, u"東京都"},
        {"a count that cuts a character", "\x93\x8C\x8B\x9E\x93\x73", 3, u"東\uFFFD"},
        {"no text", "", 0, u""},
        {"count 0 with data", "JA1ZZZ", 0, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCopyDataText(c.data, c.cbData), c.expected) << c.what;
    }
}

TEST(ReadCopyDataText, NeverReadsPastTheDataHandedOver) {
    // The bytes after the buffer must not show up, however large cbData is.
    const std::string memory = "JA1ZZZ  \0SECRET"s;
    // Nine bytes are the call, two blanks and the NUL; the rest of memory lies just behind the
    // view, so an overrun would show up in the result.
    const std::string_view handedOver(memory.data(), 9);
    EXPECT_EQ(ReadCopyDataText(handedOver, 1000), u"JA1ZZZ");
    // The largest count also catches a conversion to a signed 32-bit number, where it would become
    // -1.
    EXPECT_EQ(ReadCopyDataText(handedOver, 0xFFFFFFFFu), u"JA1ZZZ");
    EXPECT_EQ(ReadCopyDataText(std::string_view(), 50), u"");
}

// The Bytes rule is needed for the way back, since the reader takes cbData as bytes. With
// Characters, the five-character place name would be cut after 5 of its 10 bytes.
TEST(CopyDataText, ReadsBackWhatItBuilds) {
    const std::u16string texts[] = {u"JA1ZZZ/1", u"東京都港区", u"道の駅 たかの", u"ﾀﾞﾌﾞﾙ", u""};
    for (const auto& text : texts) {
        const auto message = BuildCopyDataText(12, text, ByteCountRule::Bytes);
        EXPECT_EQ(ReadCopyDataText(message.lpData, message.cbData), text);
    }
    // The whole buffer, field and NUL, reads as the trimmed text as well.
    const auto message = BuildCopyDataText(6, u"7.0250", ByteCountRule::Characters);
    EXPECT_EQ(ReadCopyDataText(message.lpData, static_cast<std::uint32_t>(message.lpData.size())), u"7.0250");
}

}  // namespace
