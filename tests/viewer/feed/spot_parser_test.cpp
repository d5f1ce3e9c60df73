/*
 * Feeds page texts, from files and from short literals, to the two functions that read a spot
 * page. ParseSpotPage is given upper-case text, so pages loaded from a file go through UCase
 * first, while CaptureAnnouncement gets the text as delivered because its result keeps the page's
 * own letter case. For both, a record begins at a LINESTART tag, and many cases settle where it
 * ends when tags are missing or out of order.
 */
#include "viewer/feed/spot_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "tests/viewer/feed/page_fixture.h"

namespace viewer {
namespace {

using common::UCase;
using feed_test::LoadPage;

// Reduces the records to their serials, so that one comparison covers the number, the order and
// the identity of the records cut from a page.
std::vector<std::u16string> Serials(const std::vector<SpotRecord>& records) {
    std::vector<std::u16string> ids;
    for (const auto& r : records) {
        ids.push_back(r.postId);
    }
    return ids;
}

// The parser stops after 25 records and keeps the page's order. The serials therefore run from
// 240330 down to 240306, and the last five records of the page are dropped.
TEST(ParseSpotPage, ThirtyRecordsGiveTheFirstTwentyFiveInPageOrder) {
    const std::u16string page = LoadPage("thirty_records.html");
    ASSERT_FALSE(page.empty());
    const auto records = ParseSpotPage(UCase(page));
    ASSERT_EQ(records.size(), 25u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].postId, common::ToText(240330 - static_cast<long long>(i))) << i;
    }
    const SpotRecord& first = records[0];
    EXPECT_EQ(first.dateTime, u"12/20 13:59");
    EXPECT_EQ(first.frequency, u"7025.0");
    EXPECT_EQ(first.call, u"JK1CCC");
    EXPECT_EQ(first.locationCode, u"1001");
    EXPECT_EQ(first.locationName, u"千代田区");
    EXPECT_EQ(first.mode, u"FM");
    EXPECT_EQ(first.remarks, u"5NN TNX");
    EXPECT_EQ(first.reporter, u"JA1ABC");
    EXPECT_FALSE(first.isAnnouncement);
}

// With no second start tag to cut at, the only record is cut at its own end tag, and fields behind
// that point are not read.
TEST(ParseSpotPage, LoneRecordStopsBeforeItsEndTag) {
    const auto records = ParseSpotPage(UCase(LoadPage("lone_record.html")));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].postId, u"240101");
    EXPECT_EQ(records[0].call, u"JA1ABC");
    EXPECT_EQ(records[0].reporter, u"JH1XYZ");
    // The frequency tag after the record's end belongs to no record.
    EXPECT_EQ(records[0].frequency, u"7025.0");
}

// A start tag alone makes no record: it also needs a later start or an end tag behind it. Without
// one the result is an empty list and not a partial record.
TEST(ParseSpotPage, PagesThatCutNoRecord) {
    const std::u16string_view pages[] = {
        u"",
        u"<TABLE><TR><TD>NO SPOTS</TD></TR></TABLE>",
        u"<LINESTART>1</LINESTART><FREQ>7000</FREQ>",  // neither a next start nor an end
        u"<LINEEND><LINESTART>1</LINESTART>",          // the end tag lies before the start
        u"<LINESTART",
    };
    for (auto page : pages) {
        EXPECT_TRUE(ParseSpotPage(page).empty()) << common::ToUtf8(page);
    }
}

// The first record is cut at the next start, later ones at their own end tag. In the merging case,
// record 2 has no end of its own and runs to the one behind 3, so 3 disappears inside it and the
// parse goes on with 4. If no end tag follows at all, as after 2 in the case before, the parse
// stops and 3 is lost as well.
TEST(ParseSpotPage, RecordCuttingRules) {
    struct Case {
        const char* name;
        std::u16string_view page;
        std::vector<std::u16string> serials;
    };
    const Case cases[] = {
        {"the first record ends where the second starts, also without its own end",
         u"<LINESTART>1</LINESTART><LINESTART>2</LINESTART><LINEEND>", {u"1", u"2"}},
        {"a later record without an end tag ends the parse",
         u"<LINESTART>1</LINESTART><LINEEND><LINESTART>2</LINESTART><LINESTART>3</LINESTART>",
         {u"1"}},
        {"a later record runs through its end tag, so a start missing its end is merged",
         u"<LINESTART>1</LINESTART><LINEEND><LINESTART>2</LINESTART>x<LINESTART>3</LINESTART>"
         u"<LINEEND><LINESTART>4</LINESTART><LINEEND>",
         {u"1", u"2", u"4"}},
        {"text between records is skipped",
         u"HEAD<LINESTART>7</LINESTART><LINEEND>TAIL<BR><LINESTART>8</LINESTART><LINEEND>TAIL",
         {u"7", u"8"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serials(ParseSpotPage(c.page)), c.serials) << c.name;
    }
}

// One record around the given field tags, with a second record after it so
// the first one's stretch is cut at the next start.
std::u16string OneRecord(std::u16string_view inner) {
    return u"<TR><LINESTART>100</LINESTART>" + std::u16string(inner) +
           u"<LINEEND></TR><TR><LINESTART>99</LINESTART><LINEEND>";
}

// Checks one field per case. The date loses its first five characters, so 2026/12/20 becomes 12/20
// and the five-character 12/20 becomes empty, but the blank before the time stays. In remarks the
// brackets have to be decoded before the ampersand: in the other order &AMP;LT; would turn into
// &LT; and then into a bracket.
TEST(ParseSpotPage, FieldRules) {
    struct Case {
        const char* name;
        std::u16string_view inner;
        // A pointer to the member under test, which lets one loop check different fields of the
        // record.
        std::u16string SpotRecord::*field;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {"ten-character date loses year and separator",
         u"<DATE>2026/12/20</DATE><TIME>13:45</TIME>", &SpotRecord::dateTime, u"12/20 13:45"},
        {"five-character date gives an empty date part",
         u"<DATE>12/20</DATE><TIME>13:45</TIME>", &SpotRecord::dateTime, u" 13:45"},
        {"short date gives an empty date part",
         u"<DATE>1</DATE><TIME>08:00</TIME>", &SpotRecord::dateTime, u" 08:00"},
        {"encoded ampersand before LT; stays as entity text",
         u"<COMMENTS>&AMP;LT;</COMMENTS>", &SpotRecord::remarks, u"&LT;"},
        {"encoded brackets around a word",
         u"<COMMENTS>&LT;QRP&GT; 5W</COMMENTS>", &SpotRecord::remarks, u"<QRP> 5W"},
        {"encoded ampersand alone", u"<COMMENTS>R&AMP;R</COMMENTS>", &SpotRecord::remarks,
         u"R&R"},
        {"location code is not confused with the location name",
         u"<QTHNAME>港区</QTHNAME><QTH>100105</QTH>", &SpotRecord::locationCode, u"100105"},
        {"location name is not confused with the location code",
         u"<QTH>100105</QTH><QTHNAME>港区</QTHNAME>", &SpotRecord::locationName, u"港区"},
        {"blanks are kept for the grid to trim", u"<FREQ> 7025.0 </FREQ>", &SpotRecord::frequency,
         u" 7025.0 "},
        {"missing closing tag gives an empty field", u"<MODE>CW", &SpotRecord::mode, u""},
        {"closing tag before the opening tag gives an empty field",
         u"</MODE><MODE>CW", &SpotRecord::mode, u""},
        {"the first occurrence wins", u"<MODE>CW</MODE><MODE>SSB</MODE>", &SpotRecord::mode,
         u"CW"},
        {"remarks are not decoded in other fields", u"<CALLSIGNTO>A&AMP;B</CALLSIGNTO>",
         &SpotRecord::call, u"A&AMP;B"},
        {"reporter", u"<CALLSIGNFROM>JH1XYZ/P</CALLSIGNFROM>", &SpotRecord::reporter,
         u"JH1XYZ/P"},
        {"fields of the next record do not leak in", u"", &SpotRecord::mode, u""},
    };
    for (const auto& c : cases) {
        const auto records = ParseSpotPage(OneRecord(c.inner));
        // Two records show that the inner text has not disturbed the cutting, so record 0 is the
        // one under test.
        ASSERT_EQ(records.size(), 2u) << c.name;
        EXPECT_EQ(records[0].*c.field, c.expected) << c.name;
    }
}

TEST(ParseSpotPage, AbsentOpeningTagReadsFromTheOffsetItself) {
    // No <FREQ> in the record: the value starts at character 6 of the stretch
    // ("START>...") and runs to the closing tag.
    const auto records = ParseSpotPage(u"<LINESTART>5</LINESTART>AB</FREQ><LINEEND>");
    ASSERT_EQ(records.size(), 1u);
    // Only the five characters of "<LINE" are skipped, so the rest of the start tag, the serial
    // and its closing tag all end up in the value. Without a closing tag in the record the field
    // would be empty, as the field rules show.
    EXPECT_EQ(records[0].frequency, u"START>5</LINESTART>AB");
}

// The characters of a comment's delimiters are removed one by one and not as a whole, which is why
// 12-345 loses its hyphen too. Blanks are kept.
TEST(ParseSpotPage, SerialLosesCommentCharacters) {
    struct Case {
        std::u16string_view serial;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {u"<!--240330-->", u"240330"},
        {u"12-345", u"12345"},
        {u" 77 ", u" 77 "},
        {u"&AMP;1", u"&AMP;1"},  // decoded for announcements only
    };
    for (const auto& c : cases) {
        const std::u16string page =
            u"<LINESTART>" + std::u16string(c.serial) + u"</LINESTART><LINEEND>";
        const auto records = ParseSpotPage(page);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].postId, c.expected) << common::ToUtf8(c.serial);
    }
}

// An announcement keeps its own date, reporter and serial, while the other fields get fixed
// markers. Its serial is also decoded, which gives the ampersand in the last record's 2402&00.
TEST(ParseSpotPage, AnnouncementCarriesMarkersWhateverItsTags) {
    const auto records = ParseSpotPage(UCase(LoadPage("two_announcements.html")));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0].isAnnouncement);
    const SpotRecord& a = records[1];
    EXPECT_TRUE(a.isAnnouncement);
    EXPECT_EQ(a.dateTime, u"12/20 10:00");
    EXPECT_EQ(a.reporter, u"ADMIN");
    EXPECT_EQ(a.postId, u"240202");
    EXPECT_EQ(records[3].postId, u"2402&00");

    // This record has real values in its field tags, and the markers still win. Their padding
    // blanks are part of the parser's result; the grid shows them trimmed.
    const auto tagged = ParseSpotPage(OneRecord(
        u"<ANNAUNCE><FREQ>7000</FREQ><CALLSIGNTO>X</CALLSIGNTO><QTH>1</QTH><QTHNAME>N</QTHNAME>"
        u"<MODE>CW</MODE><COMMENTS>C</COMMENTS>"));
    ASSERT_FALSE(tagged.empty());
    const SpotRecord& m = tagged[0];
    EXPECT_EQ(m.frequency, u"  >>>   ");
    EXPECT_EQ(m.call, u"  QTC ! ");
    EXPECT_EQ(m.locationCode, u"  >>>  ");
    EXPECT_EQ(m.locationName, u"管理者よりのQTCです");
    EXPECT_EQ(m.mode, u" >> ");
    EXPECT_EQ(m.remarks, u"Click Here!");
}

// The page is not upper-cased here, so admin stays in lower case. The text runs up to the next
// record's start tag and thus includes the end tag and the table markup that follows it.
TEST(CaptureAnnouncement, TakesTheFirstAnnouncementRecordAsDelivered) {
    const std::u16string page = LoadPage("two_announcements.html");
    std::u16string text = u"old";
    CaptureAnnouncement(page, text);
    EXPECT_EQ(text,
              u"<LINESTART>240202</LINESTART><ANNAUNCE><DATE>2026/12/20</DATE><TIME>10:00</TIME>"
              u"</TD><TD colspan=6>Server maintenance tonight.<BR>See <A href=/help/maint.html>"
              u"the notice</A></TD><TD><CALLSIGNFROM>admin</CALLSIGNFROM><LINEEND></TD></TR>\n"
              u"<TR><TD>");
}

// The text is both input and output, so "old" shows whether a call left it alone or replaced it. A
// page without a usable announcement record keeps it, whereas a marker with no start tag before it
// empties it. When another record follows, the end tag is part of the text; in the last record it
// is not.
TEST(CaptureAnnouncement, Rules) {
    struct Case {
        const char* name;
        std::u16string_view page;
        std::u16string_view expected;  // starting from the kept text "old"
    };
    const Case cases[] = {
        {"no announcement keeps the kept text", u"<LINESTART>1</LINESTART><LINEEND>", u"old"},
        {"the last record runs up to its end tag",
         u"<P><LINESTART>1</LINESTART><ANNAUNCE>Hi<LINEEND></P>",
         u"<LINESTART>1</LINESTART><ANNAUNCE>Hi"},
        {"an announcement with neither a next start nor an end keeps the kept text",
         u"<P><LINESTART>1</LINESTART><ANNAUNCE>Hi", u"old"},
        {"a marker outside any record empties the text", u"<P><ANNAUNCE>Hi<LINEEND>", u""},
        {"the record start is the last one before the marker",
         u"<P><LINESTART>1</LINESTART><LINEEND><LINESTART>2</LINESTART><ANNAUNCE>x"
         u"<LINEEND><LINESTART>3",
         u"<LINESTART>2</LINESTART><ANNAUNCE>x<LINEEND>"},
        {"a page that begins with the announcement record still gives its text",
         u"<LINESTART>1</LINESTART><ANNAUNCE>Hi<LINEEND>", u"<LINESTART>1</LINESTART><ANNAUNCE>Hi"},
        {"the marker is matched in the case the site writes it",
         u"<P><LINESTART>1</LINESTART><annaunce>Hi<LINEEND>", u"old"},
    };
    for (const auto& c : cases) {
        // Set anew for each case, since the case before may have replaced or emptied it.
        std::u16string text = u"old";
        CaptureAnnouncement(c.page, text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace viewer
