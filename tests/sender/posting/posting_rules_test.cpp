// The posting rules as tables: award codes, frequencies, SpotLine, the
// request addresses, the site's refusal texts and the relay page.

#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "common/deployment.h"
#include "common/text.h"
#include "sender/posting/relay_protocol.h"
#include "sender/posting/site_protocol.h"
#include "sender/posting/spot_front.h"

namespace {

using namespace sender::posting;

std::string Utf8(std::u16string_view text) { return common::ToUtf8(text); }

// The text is trimmed before its length is judged, so " 1001 " still gives "JCC#1001". A trailing
// letter does not count as a digit: "01001A" has six characters like "010011", but becomes JCG
// instead of AJA. Lengths outside the table, such as three or seven digits, give an empty text
// instead of an error.
TEST(AwardCodeText, PrefixesTheCodeByItsLength) {
    const struct {
        std::u16string_view code, expected;
    } cases[] = {
        {u"1001", u"JCC#1001"},     {u"01001", u"JCG#01001"}, {u"010011", u"AJA#010011"}, {u"01001A", u"JCG#01001A"},
        {u"123", u""},              {u"", u""},               {u" 1001 ", u"JCC#1001"},   {u"1234567", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(AwardCodeText(c.code)), Utf8(c.expected)) << Utf8(c.code);
}

TEST(SiteFrequency, TakesValuesBelow1300AsMegahertzInTheNumericTargets) {
    const struct {
        std::u16string_view typed, target;
        const char* expected;  // nullptr: not a number
    } cases[] = {
        {u"7.05", u"6", "7050.0"},      {u"7,050", u"6", "7050"},    {u"14025.5", u"6", "14025.5"},
        {u"1299", u"6", "1299000.0"},   {u"144.1", u"6", "144100.0"}, {u"1300", u"6", "1300"},
        {u"7.0.5", u"6", nullptr},      {u"7.0.5", u"2", nullptr},    {u"abc", u"1", nullptr},
        {u"7.05", u"3", "7.05"},        {u"7.0.5", u"10", "7.0.5"},   {u"0.1355", u"6", "135.5"},
    };
    for (const auto& c : cases) {
        // The typed text passes through CleanFrequency first, which is where "7,050" loses its
        // comma. For target "6" a value below 1300 is then multiplied by 1000 and written with one
        // decimal, so "1299" gives "1299000.0", while "1300" is taken as kilohertz and stays as
        // typed. Targets "3" and "10" pass the text on unconverted, which is why "7.0.5" is no
        // failure there.
        const auto site = SiteFrequency(CleanFrequency(c.typed), c.target);
        if (c.expected == nullptr) {
            EXPECT_FALSE(site) << Utf8(c.typed);
        } else {
            // An assertion is needed here because the next line dereferences the optional.
            ASSERT_TRUE(site) << Utf8(c.typed);
            EXPECT_EQ(Utf8(*site), c.expected) << Utf8(c.typed);
        }
    }
}

TEST(SpotLine, JoinsThePartsAndWritesAmpersandAndEqualsFullWidth) {
    EXPECT_EQ(Utf8(BuildSpotLine(u"7050", u"C", u"JCC#1001", u"cq test")), "7050 C JCC#1001 cq test");
    // An empty part is left out together with its blank, so the two empty parts in the middle
    // leave one blank and not three.
    EXPECT_EQ(Utf8(BuildSpotLine(u"7050", u"", u"", u"a&b=c")), Utf8(u"7050 a＆b＝c"));
    EXPECT_EQ(Utf8(BuildSpotLine(u"", u"", u"", u"")), "");
}

TEST(SiteRequestUrl, CarriesTheKeysInOrderWithCp932PercentEncodedValues) {
    const SiteRequest request{u"JA1ZLK", u"1001", u"JA2 X&Y", u"7050.0", u"", u"2", u"01001A", u"移動=QRV", u"p&ss"};
    // A character such as 移 becomes two CP932 bytes, each written as its own escape (%88%DA).
    // Ampersands and equals signs inside values are escaped too, otherwise "X&Y" would end
    // CallSignTo early. An empty value keeps its key, as OperationMode shows.
    EXPECT_EQ(Utf8(SiteRequestUrl(u"http://h/orvane", request, SiteMenu::Submit)),
              "http://h/orvane/zelk.asp?CallSignFrom=JA1ZLK&QTHFrom=1001&CallSignTo=JA2%20X%26Y&Freq=7050.0"
              "&OperationMode=&Mode=2&QTH=01001A&Comments=%88%DA%93%AE%3DQRV&Password=p%26ss&Menu=SUBMIT");
    EXPECT_TRUE(common::ToUtf8(SiteRequestUrl(u"b", request, SiteMenu::Delete)).ends_with("&Menu=DELETE"));
}

// Text between <ERROR> and </ERROR> is used first, and both markers and some content are required.
// Without them, the text after the first <BR> counts, but only if an <INPUT follows it. In the
// second case the doubled <BR> vanishes, the single one becomes a line break, and the link tag
// leaves its "<" behind.
TEST(SiteRefusalMessage, FollowsTheErrorAndInputRules) {
    const struct {
        std::u16string_view answer;
        const char16_t* expected;  // nullptr: nothing shown
    } cases[] = {
        // The text inside <ERROR> ends in <BR>: it becomes the first of three line breaks.
        {u"<HTML><ERROR>パスワードが違います。<BR></ERROR></HTML>", u"パスワードが違います。\r\n\r\n\r\n書き込みエラーです。"},
        {u"<ERROR>A<BR><BR>B<A HREF=>LINK</A><BR>C</ERROR>", u"AB<LINK\r\nC\r\n\r\n書き込みエラーです。"},
        {u"<ERROR>NO END", nullptr},
        {u"<ERROR></ERROR>", nullptr},
        {u"<H3>FORM</H3><BR>運用地を入力してください。<BR>\n<FORM><INPUT NAME=X>", u"運用地を入力してください。\r\n\n<FORM>\r\n\r\n書き込みエラーです。"},
        {u"<P>THANKS</P>", nullptr},
        {u"<BR>NO FORM AFTER IT", nullptr},
        {u"<INPUT><BR>", nullptr},
    };
    for (const auto& c : cases) {
        const auto message = SiteRefusalMessage(c.answer);
        if (c.expected == nullptr) {
            EXPECT_FALSE(message) << Utf8(c.answer);
        } else {
            ASSERT_TRUE(message) << Utf8(c.answer);
            EXPECT_EQ(Utf8(*message), Utf8(c.expected)) << Utf8(c.answer);
        }
    }
}

TEST(SiteAnswerText, DecodesCp932AndUpperCasesAsciiOnly) {
    // The upper-casing has to follow the decoding: the second byte of a CP932 character can have
    // the value of a lower-case ASCII letter, and changing it would give another character.
    EXPECT_EQ(Utf8(SiteAnswerText(common::EncodeCp932(u"Record deleted 投稿を書き込みました"))),
              Utf8(u"RECORD DELETED 投稿を書き込みました"));
}

TEST(BoardBodies, AreFormBodiesWithEachValuePercentEncodedFromCp932) {
    // The full-width ampersand becomes the bytes 81 95, and the plain "b" after it stays readable.
    // Plus and percent are escaped because a form reader would take "+" for a blank and "%41" for
    // "A".
    EXPECT_EQ(BoardPostBody(u"JA1ZLK/1", u"7.05 JA2X 移動 a＆b+c 100% x%41 &"),
              "n=JA1ZLK%2F1&m=7.05%20JA2X%20%88%DA%93%AE%20a%81%95b%2Bc%20100%25%20x%2541%20%26");
    EXPECT_EQ(BoardDeleteBody(), "u=ok");
    for (std::u16string_view target : {u"3", u"4", u"5", u"10"}) EXPECT_TRUE(IsBoardTarget(target));
    for (std::u16string_view target : {u"1", u"2", u"6", u"", u"7"}) EXPECT_FALSE(IsBoardTarget(target));
}

TEST(RelayPasswordFromPage, TakesTheLastPasswordInputsValueForTheOwnCall) {
    // The page holds two password inputs so that taking the first one would give "old" and fail.
    const std::u16string_view page =
        u"<P>Logged in as JA1ZLK</P>\n<INPUT TYPE=password NAME=\"password\" VALUE=\"old\" SIZE=8>\n"
        u"Password <INPUT TYPE=password NAME=\"password\" VALUE=\"s3cret\" SIZE=8><BR>";
    EXPECT_EQ(Utf8(RelayPasswordFromPage(page, u"JA1ZLK")), "s3cret");
    EXPECT_EQ(Utf8(RelayPasswordFromPage(page, u"ja1zlk")), "");  // the call is matched exactly
    EXPECT_EQ(Utf8(RelayPasswordFromPage(page, u"JA9AAA")), "");
    // An empty value, a missing input and a page for another call all give the same empty text, so
    // a caller cannot tell them apart.
    EXPECT_EQ(Utf8(RelayPasswordFromPage(u"JA1ZLK <INPUT NAME=\"password\" VALUE=\"\" SIZE=8>", u"JA1ZLK")), "");
    EXPECT_EQ(Utf8(RelayPasswordFromPage(u"JA1ZLK and no input at all", u"JA1ZLK")), "");
}

// The second part is the last character of the text, not the first decimal: "7050.25" gives "5"
// and drops the 2. Without a point it is "0". For ".5" the first part is empty, which PostSpot
// reports as a missing frequency.
TEST(SplitRelayFrequency, GivesTheWholeKilohertzAndTheLastCharacter) {
    const struct {
        std::u16string_view frequency, freq1, freq3;
    } cases[] = {
        {u"7050.5", u"7050", u"5"}, {u"7050", u"7050", u"0"}, {u"7050.25", u"7050", u"5"},
        {u"7.05", u"7", u"5"},      {u".5", u"", u"5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitRelayFrequency(c.frequency), (RelayFrequency{std::u16string(c.freq1), std::u16string(c.freq3)}))
            << Utf8(c.frequency);
    }
}

TEST(RelayRequest, CarriesTheKeysInOrderAndEndsWithSubmit) {
    const RelayReport report{u"JA2XYZ", {u"7050", u"5"}, u"cq & test", u"JA1ZLK", u"pw"};
    // The closing "submit" is a bare key without an equals sign, unlike the pairs before it.
    EXPECT_EQ(Utf8(RelayRequestUrl(u"http://r/quillet/quillet.cgi", report)),
              "http://r/quillet/quillet.cgi?call=JA2XYZ&freq1=7050&freq3=5&rmks=cq%20%26%20test&from=JA1ZLK&password=pw&submit");
}

TEST(RelayAddress, IsTheBuiltInServiceOrTheOverrideWithTheCgiPath) {
    // The blanks around the override and its final slash are removed before the path is added,
    // otherwise the address would hold a double slash.
    EXPECT_EQ(Utf8(RelayAddress(common::RelayServiceWithOverride(" http://127.0.0.1:8080/ "))),
              "http://127.0.0.1:8080/quillet/quillet.cgi");
    const std::string builtIn = Utf8(RelayAddress(common::RelayServiceWithOverride(nullptr)));
    EXPECT_TRUE(builtIn.starts_with("http") && builtIn.ends_with(".example/quillet/quillet.cgi")) << builtIn;
    // An empty override counts as none, the same as a null pointer.
    EXPECT_EQ(Utf8(RelayAddress(common::RelayServiceWithOverride(""))), builtIn);
}

}  // namespace
