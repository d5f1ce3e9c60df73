// The list page as the viewer reads it: every record the site holds comes back
// through the viewer's own parser, field for field, in page order.
#include <gtest/gtest.h>

#include "common/text.h"
#include "tools/standins/site/pages.h"
#include "tools/standins/site/site_paths.h"
#include "tools/standins/site/site_state.h"
#include "viewer/feed/spot_parser.h"

namespace standin {
namespace {

// The tests fill a SiteState with MakeSpot and AddSpot, render it with RenderListPage, and then
// read the page back with ParsePage or search its raw text. ParsePage upper-cases the page as the
// viewer does, so expected values are in upper case, while searches in the raw page see the case
// as sent. SiteState numbers its entries upwards from the value it is built with, which is how the
// tests know each record's id. The last test leaves the pages aside and checks which of the site's
// addresses the viewer would take for a cluster page.
SiteTime At(int hour, int minute) { return SiteTime{2026, 12, 20, hour, minute}; }

// The serial is not set here, as AddSpot gives it.
Spot MakeSpot(std::u16string freq, std::u16string call, std::u16string qth, std::u16string qthName,
              std::u16string mode, std::u16string comments, std::u16string from, SiteTime time) {
  Spot spot;
  spot.time = time;
  spot.freq = std::move(freq);
  spot.callTo = std::move(call);
  spot.qth = std::move(qth);
  spot.qthName = std::move(qthName);
  // Every spot has the same English place name, different from any Japanese one used here, so a
  // test can tell which of the two a page shows.
  spot.qthNameEnglish = u"Romaji";
  spot.mode = std::move(mode);
  spot.comments = std::move(comments);
  spot.callFrom = std::move(from);
  return spot;
}

std::vector<viewer::SpotRecord> ParsePage(const std::u16string& page) {
  return viewer::ParseSpotPage(common::UCase(page));
}

// The spots cover what could be lost on the way: markup characters in a remark, an entity typed as
// text, empty fields, kana in place of a location code, and a mode in mixed case. The typed "&lt;"
// must come back as those four characters and not as "<", so the page has to escape its "&" too.
TEST(StandinListPage, RecordsReadBackThroughTheViewerParserInPageOrder) {
  SiteState state(100);
  state.AddSpot(MakeSpot(u"7050.0", u"JA1ABC/2", u"1001", u"東京都千代田区", u"CW", u"599 <BK> & tnx", u"JH1XYZ",
                         At(13, 1)));
  state.AddSpot(MakeSpot(u"144200.0", u"JR3QHA", u"あさひかわ", u"旭川市", u"SSB", u"&lt; as typed", u"JA3AAA",
                         At(13, 2)));
  state.AddSpot(MakeSpot(u"14025.5", u"VK2XX", u"", u"オーストラリア", u"BEACON", u"", u"JF1ZZZ", At(13, 3)));
  state.AddSpot(MakeSpot(u"1294000.0", u"7K1CPT", u"01001A", u"石狩郡", u"WiRES", u"a>b", u"JO1AAA", At(13, 4)));

  // The last two arguments are the refresh interval in seconds and the greatest number of rows.
  const auto records = ParsePage(RenderListPage(state, ListLanguage::Japanese, 30, 40));

  struct Expected {
    const char16_t* postId;
    const char16_t* dateTime;
    const char16_t* freq;
    const char16_t* call;
    const char16_t* qth;
    const char16_t* qthName;
    const char16_t* mode;
    const char16_t* comments;
    const char16_t* from;
  };
  // Newest first; the viewer upper-cases the whole page before it parses.
  const Expected expected[] = {
      {u"103", u"12/20 13:04", u"1294000.0", u"7K1CPT", u"01001A", u"石狩郡", u"WIRES", u"A>B", u"JO1AAA"},
      {u"102", u"12/20 13:03", u"14025.5", u"VK2XX", u"", u"オーストラリア", u"BEACON", u"", u"JF1ZZZ"},
      {u"101", u"12/20 13:02", u"144200.0", u"JR3QHA", u"あさひかわ", u"旭川市", u"SSB", u"&LT; AS TYPED", u"JA3AAA"},
      {u"100", u"12/20 13:01", u"7050.0", u"JA1ABC/2", u"1001", u"東京都千代田区", u"CW", u"599 <BK> & TNX", u"JH1XYZ"},
  };
  // This has to stop the test on a mismatch, because the loop below runs over records and uses the
  // same index in expected.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& r = records[i];
    EXPECT_EQ(r.postId, expected[i].postId);
    EXPECT_EQ(r.dateTime, expected[i].dateTime);
    EXPECT_EQ(r.frequency, expected[i].freq);
    EXPECT_EQ(r.call, expected[i].call);
    EXPECT_EQ(r.locationCode, expected[i].qth);
    EXPECT_EQ(r.locationName, expected[i].qthName);
    EXPECT_EQ(r.mode, expected[i].mode);
    EXPECT_EQ(r.remarks, expected[i].comments);
    EXPECT_EQ(r.reporter, expected[i].from);
    EXPECT_FALSE(r.isAnnouncement);
  }
}

TEST(StandinListPage, EnglishPageNamesPlacesInRomaji) {
  SiteState state(1);
  state.AddSpot(MakeSpot(u"7050.0", u"JA1ABC", u"1001", u"東京都千代田区", u"CW", u"", u"JH1XYZ", At(9, 0)));
  const auto records = ParsePage(RenderListPage(state, ListLanguage::English, 30, 40));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].locationName, u"ROMAJI");
}

// The announcement is listed first although its time, 08:30, is earlier than the spot's 09:00. It
// also uses up a serial from the same count: it gets 500 and the spot 501.
TEST(StandinListPage, AnnouncementComesFirstAndIsCapturedWithItsHelpLink) {
  SiteState state(500);
  // Unlike the fields of a spot, the announcement is HTML and goes into the page as it is, so its
  // line break and link must still work there.
  state.SetAnnouncement(u"保守のお知らせ<BR>詳しくは <A href=/help/CoffeeBreak.html>こちら</A>", At(8, 30));
  state.AddSpot(MakeSpot(u"7050.0", u"JA1ABC", u"1001", u"千代田区", u"CW", u"", u"JH1XYZ", At(9, 0)));
  const std::u16string page = RenderListPage(state, ListLanguage::Japanese, 30, 40);

  const auto records = ParsePage(page);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].isAnnouncement);
  EXPECT_EQ(records[0].postId, u"500");
  EXPECT_EQ(records[0].dateTime, u"12/20 08:30");
  EXPECT_EQ(records[0].reporter, u"ORVANE");
  EXPECT_FALSE(records[1].isAnnouncement);
  EXPECT_EQ(records[1].postId, u"501");

  std::u16string captured;
  // The capture reads the page before upper-casing, so the link keeps the exact case of its path.
  viewer::CaptureAnnouncement(page, captured);
  EXPECT_NE(common::InStr(captured, u"<A href=/help/CoffeeBreak.html>"), 0u);
  EXPECT_NE(common::InStr(captured, u"保守のお知らせ<BR>"), 0u);
  // The capture stops at the next record: no spot of the list leaks into it.
  EXPECT_EQ(common::InStr(captured, u"JA1ABC"), 0u);
}

TEST(StandinListPage, RecordsStayOutsideTheVisibleTable) {
  // Inside a table an HTML parser moves unknown tags out of it, out of their
  // order; the records must all lie before the table starts.
  SiteState state(1);
  for (int i = 0; i < 3; ++i) state.AddSpot(MakeSpot(u"7050.0", u"JA1ABC", u"", u"", u"CW", u"", u"JA1B", At(9, i)));
  const std::u16string page = RenderListPage(state, ListLanguage::Japanese, 30, 40);
  const std::size_t table = common::InStr(page, u"<TABLE");
  ASSERT_NE(table, 0u);
  // InStrRev finds the last record's end. With that before the table, and no record start from the
  // table onwards, every record lies ahead of it.
  EXPECT_LT(common::InStrRev(page, u"<LINEEND>"), table);
  EXPECT_EQ(common::InStr(page, u"<LINESTART>", table), 0u);
}

// Thirty spots are more than the limit of 12, so the page has to cut the list.
TEST(StandinListPage, ShowsAtMostTheConfiguredRowsAndRefreshes) {
  SiteState state(1);
  for (int i = 0; i < 30; ++i) state.AddSpot(MakeSpot(u"7050.0", u"JA1ABC", u"", u"", u"CW", u"", u"JA1B", At(9, i)));
  const std::u16string page = RenderListPage(state, ListLanguage::Japanese, 45, 12);
  std::size_t count = 0;
  // Each search starts one past the last hit, so the same tag is not counted twice, and the 0 for
  // no further match ends the loop.
  for (std::size_t at = common::InStr(page, u"<LINESTART>"); at != 0; at = common::InStr(page, u"<LINESTART>", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 12u);
  EXPECT_NE(common::InStr(page, u"<META HTTP-EQUIV=\"Refresh\" CONTENT=\"45\">"), 0u);
  // An interval of 0 leaves the refresh tag out altogether, instead of asking the browser to
  // reload at once.
  EXPECT_EQ(common::InStr(RenderListPage(state, ListLanguage::Japanese, 0, 12), u"Refresh"), 0u);
}

// The remark holds the very tags that end a comment and a record. Written unescaped they would cut
// the record short; one record with its remark and reporter whole shows that they were taken as
// text.
TEST(StandinListPage, MarkupInPostedFieldsIsEscaped) {
  SiteState state(1);
  state.AddSpot(MakeSpot(u"7050.0", u"JA1ABC", u"<script>", u"\"x\"", u"CW", u"</COMMENTS><LINEEND>", u"JA1B",
                         At(9, 0)));
  const std::u16string page = RenderListPage(state, ListLanguage::Japanese, 30, 40);
  EXPECT_EQ(common::InStr(page, u"<script>"), 0u);
  const auto records = ParsePage(page);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].remarks, u"</COMMENTS><LINEEND>");
  EXPECT_EQ(records[0].reporter, u"JA1B");
}

// The viewer's rule for a cluster page address: "HTML" in it, and none of
// "INDEX", "LIST", "LASTONAIR" (all in upper case).
bool PassesClusterPageRule(std::u16string_view address) {
  const std::u16string upper = common::UCase(address);
  // The rule looks at the whole address, host included, not just the file name.
  // "/cluster/ORVANEENG.HTML" passes, while "/cluster/INDEX.HTML" has "HTML" but falls on "INDEX".
  return common::InStr(upper, u"HTML") > 0 && common::InStr(upper, u"INDEX") == 0 &&
         common::InStr(upper, u"LIST") == 0 && common::InStr(upper, u"LASTONAIR") == 0;
}

TEST(StandinAddresses, ListPagesPassTheClusterPageRuleAndTheIndexDoesNot) {
  const std::u16string base = u"http://127.0.0.1:8080";
  const struct {
    const char* path;
    bool cluster;
  } cases[] = {{paths::kJapaneseList, true}, {paths::kEnglishList, true},  {paths::kIndex, false},
               {paths::kTop, false},         {paths::kNotice, false},      {paths::kHelp, false},
               {paths::kCoffeeBreak, true},  {paths::kPosting, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PassesClusterPageRule(base + common::FromUtf8(c.path)), c.cluster) << c.path;
  }
  // "ENG.HTML" is what tells the two list addresses apart, so the Japanese one must not contain
  // it.
  EXPECT_NE(common::InStr(common::UCase(common::FromUtf8(paths::kEnglishList)), u"ENG.HTML"), 0u);
  EXPECT_EQ(common::InStr(common::UCase(common::FromUtf8(paths::kJapaneseList)), u"ENG.HTML"), 0u);
}

}  // namespace
}  // namespace standin
