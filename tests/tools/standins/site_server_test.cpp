// The running stand-in over real HTTP: what a test or the control address puts
// on the site is what the viewer reads from the list page, a post from the
// sender round-trips in CP932, a delete takes it back, and the relay form
// carries the password where the sender looks for it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "common/cp932.h"
#include "common/query_encoding.h"
#include "common/text.h"
#include "standin_process.h"
#include "viewer/feed/spot_parser.h"

namespace {

using standin_test::StandinProcess;

const std::vector<std::string> kQuietSite = {"--port", "0", "--seed", "7", "--refresh", "30", "--traffic", "0",
                                             "--start", "2026-12-20T13:00"};
// These go to the process as environment settings. The posting password holds "&" and "=", so it
// arrives whole only when percent-encoded.
const std::vector<std::string> kPasswords = {"ORVANE_STANDIN_PASSWORD=post&pw=1",
                                             "ORVANE_STANDIN_RELAY_PASSWORD=rly12345"};

class StandinServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<StandinProcess>(kQuietSite, kPasswords);
    // rfind with position 0 can match only at the start, so this checks the prefix. If it fails,
    // GoogleTest skips the test's body but still runs TearDown, where resetting the unset client
    // does no harm.
    ASSERT_EQ(server->BaseAddress().rfind("http://127.0.0.1:", 0), 0u) << server->BaseAddress();
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    client->set_url_encode(false);  // queries go out exactly as the sender encodes them
    client->set_read_timeout(10, 0);
  }
  void TearDown() override {
    // The client goes before the server is told to stop. Terminate must then give 0, so a process
    // that ended badly fails the test even when its answers were right.
    client.reset();
    if (server) {
      EXPECT_EQ(server->Terminate(), 0);
    }
  }

  // The body of a GET decoded from CP932; empty when the request failed.
  std::u16string Get(const std::string& target) {
    auto result = client->Get(target.c_str());
    // A result that converts to false means no answer arrived at all, so it has to be tested
    // before the status is read.
    if (!result || result->status != 200) {
      // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand
      // in a function that returns one. The test goes on with an empty text.
      ADD_FAILURE() << "GET " << target << " failed";
      return {};
    }
    return common::DecodeCp932(result->body);
  }
  // The client sends the fields as an encoded form, so Japanese values go out as UTF-8 here,
  // unlike the sender's CP932 queries. The answer is returned as received, with its line end.
  std::string Control(const std::string& what, const httplib::Params& fields = {}) {
    auto result = client->Post(("/control/" + what).c_str(), fields);
    if (!result || result->status != 200) {
      ADD_FAILURE() << "control " << what << " failed";
      return {};
    }
    return result->body;
  }
  // The page is upper-cased before parsing, as the viewer does it, so letters in expected fields
  // must be capitals.
  std::vector<viewer::SpotRecord> ListRecords(const std::string& page = "/cluster/ORVANE.HTML") {
    return viewer::ParseSpotPage(common::UCase(Get(page)));
  }

  std::unique_ptr<StandinProcess> server;
  std::unique_ptr<httplib::Client> client;
};

std::string PostQuery(const std::u16string& callTo, const std::u16string& qth, const std::u16string& comments,
                      const std::u16string& password, const char* menu) {
  const std::pair<const char*, std::u16string> items[] = {
      {"CallSignFrom", u"JA1ZLK"}, {"QTHFrom", u"1001"}, {"CallSignTo", callTo}, {"Freq", u"7050.0"},
      {"OperationMode", u"5"},     {"Mode", u"2"},        {"QTH", qth},          {"Comments", comments},
      {"Password", password}};
  std::string query = "/orvane/zelk.asp?";
  // Each item ends with "&", so Menu can follow directly as the last key. The order matters, as
  // the site reads this query key by key.
  for (const auto& [key, value] : items) query += std::string(key) + "=" + common::PercentEncodeCp932(value) + "&";
  return query + "Menu=" + menu;
}

bool Contains(std::u16string_view text, std::u16string_view what) { return common::InStr(text, what) > 0; }

// The list runs from newest to oldest after the announcement, so the spot of 12:35 comes before
// the one of 12:34, though it was added second.
TEST_F(StandinServer, ListPageHoldsExactlyTheSpotsTheControlPut) {
  Control("reset");
  EXPECT_EQ(Control("spot", {{"serial", "900100"}, {"time", "2026-12-20T12:34"}, {"freq", "144200.0"},
                             {"call", "JR3QHA/1"}, {"qth", "100105"}, {"qthname", "東京都港区"},
                             {"qthname_en", "Minato"}, {"mode", "SSB"}, {"comments", "<5/9> & 73"},
                             {"from", "JH1XYZ"}}),
            "900100\n");
  // Location, place names and remark are left out, and must come back empty.
  EXPECT_EQ(Control("spot", {{"serial", "900101"}, {"time", "2026-12-20T12:35"}, {"freq", "7002.5"},
                             {"call", "VK2ABC"}, {"mode", "CW"}, {"from", "JA3AAA"}}),
            "900101\n");
  Control("announce", {{"html", "本日は<BR><A href=/help/>ヘルプ</A>をどうぞ"}});

  const auto records = ListRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0].isAnnouncement);
  // The announcement was given no time, so it bears the site's clock, which was started at 13:00.
  EXPECT_EQ(records[0].dateTime, u"12/20 13:00");

  // The records are compared whole. Fields not set here keep their defaults, so a stray value in a
  // location or remark would fail too.
  viewer::SpotRecord dx;
  dx.dateTime = u"12/20 12:35";
  dx.frequency = u"7002.5";
  dx.call = u"VK2ABC";
  dx.mode = u"CW";
  dx.reporter = u"JA3AAA";
  dx.postId = u"900101";
  EXPECT_EQ(records[1], dx);

  viewer::SpotRecord ja;
  ja.dateTime = u"12/20 12:34";
  ja.frequency = u"144200.0";
  ja.call = u"JR3QHA/1";
  ja.locationCode = u"100105";
  ja.locationName = u"東京都港区";
  ja.mode = u"SSB";
  ja.remarks = u"<5/9> & 73";
  ja.reporter = u"JH1XYZ";
  ja.postId = u"900100";
  EXPECT_EQ(records[2], ja);

  const auto english = ListRecords("/cluster/ORVANEENG.HTML");
  ASSERT_EQ(english.size(), 3u);
  // "Minato" was given as qthname_en, and only the English page shows it; capitals come from
  // ListRecords.
  EXPECT_EQ(english[2].locationName, u"MINATO");
}

// The remark mixes a full-width ampersand with plain "&", "=" and angle brackets, so it passes
// unchanged only if both the CP932 query encoding and the escaping in the page hold.
TEST_F(StandinServer, Cp932PostRoundTripsToTheListAndDeleteTakesItBack) {
  Control("reset");
  const std::u16string remark = u"テスト ＆ <ok> & =";
  const std::u16string answer = Get(PostQuery(u"JA2XYZ/1", u"あさひかわ", remark, u"post&pw=1", "SUBMIT"));
  EXPECT_TRUE(Contains(answer, u"投稿を書き込みました"));

  auto records = ListRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].call, u"JA2XYZ/1");
  EXPECT_EQ(records[0].locationCode, u"あさひかわ");
  EXPECT_EQ(records[0].remarks, u"テスト ＆ <OK> & =");
  EXPECT_EQ(records[0].mode, u"CW");
  EXPECT_EQ(records[0].frequency, u"7050.0");
  EXPECT_EQ(records[0].reporter, u"JA1ZLK");
  EXPECT_EQ(records[0].dateTime, u"12/20 13:00");

  // The delete is the same query with another Menu value. As it was the only spot, the list must
  // then be empty.
  EXPECT_TRUE(Contains(common::UCase(Get(PostQuery(u"JA2XYZ/1", u"あさひかわ", remark, u"post&pw=1", "DELETE"))),
                       u"RECORD DELETED"));
  EXPECT_TRUE(ListRecords().empty());
}

// The password is wrong in its last character only.
TEST_F(StandinServer, WrongPasswordIsRefusedWithAnErrorAndNothingListed) {
  Control("reset");
  const std::u16string answer = common::UCase(Get(PostQuery(u"JA2XYZ", u"1001", u"", u"post&pw=2", "SUBMIT")));
  EXPECT_FALSE(Contains(answer, u"投稿を書き込みました"));
  EXPECT_TRUE(Contains(answer, u"<ERROR>"));
  EXPECT_TRUE(ListRecords().empty());
}

TEST_F(StandinServer, RelayFormCarriesThePasswordMarkerLayoutAndTakesReports) {
  const std::u16string form = Get("/quillet/quillet.cgi");
  EXPECT_TRUE(Contains(form, u"JA1ZLK"));
  // The sender finds the value by counting 23 characters from NAME and reading up to the blank
  // before SIZE, so the order of the attributes, the quotes and the single blanks are all part of
  // the check.
  EXPECT_TRUE(Contains(form, u"NAME=\"password\" VALUE=\"rly12345\" SIZE="));

  Control("reset");
  // The same address serves the form when asked without a query and takes a report when the fields
  // follow it.
  const std::u16string sent = Get("/quillet/quillet.cgi?call=JA2ABC&freq1=7050&freq3=5&rmks=" +
                                  common::PercentEncodeCp932(u"こんにちは") +
                                  "&from=JA1ZLK&password=rly12345&submit");
  EXPECT_TRUE(Contains(common::UCase(sent), u"YOUR REPORT HAS BEEN SENT"));
  const auto records = ListRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].frequency, u"7050.5");
  EXPECT_EQ(records[0].remarks, u"こんにちは");
}

TEST_F(StandinServer, MessageBoardTakesFormPostsAndTheUndo) {
  // The ASSERT leaves only this lambda, not the test. It keeps the status from being read when no
  // answer came.
  auto post = [&](const std::string& body, const char* contentType = "application/x-www-form-urlencoded") {
    auto result = client->Post("/board/bbs.cgi", body, contentType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
  };
  post("n=JA1ZLK&m=" + common::PercentEncodeCp932(u"7050 JA2ABC JCC#1001 テスト+1 100%"));
  EXPECT_TRUE(Contains(Get("/board/bbs.cgi"), u"7050 JA2ABC JCC#1001 テスト+1 100%"));
  // Not a form: the board reads no fields from it.
  post("n=JA1ZLK&m=JA2TXT", "text/plain");
  EXPECT_FALSE(Contains(Get("/board/bbs.cgi"), u"JA2TXT"));
  // The text/plain post was not stored, so the newest message is still the first one, and that is
  // what the undo removes.
  post("u=ok");
  EXPECT_FALSE(Contains(Get("/board/bbs.cgi"), u"JA2ABC"));
}

TEST_F(StandinServer, ServesTheSitesOtherPages) {
  const std::pair<const char*, const char16_t*> pages[] = {
      {"/", u"/cluster/ORVANE.HTML"}, {"/cluster/INDEX.HTML", u"/cluster/ORVANEENG.HTML"},
      {"/notice.asp", u"お知らせ"},    {"/search.asp?call=ja", u"検索"},
      {"/help/", u"/help/CoffeeBreak.html"}, {"/help/CoffeeBreak.html", u"Coffee Break"}};
  for (const auto& [target, text] : pages) {
    EXPECT_TRUE(Contains(Get(target), text)) << target;
  }
  // This goes to the client directly, because Get reports any status but 200 as a failure. The
  // ASSERT separates a missing answer from a real 404.
  auto missing = client->Get("/no/such/page");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_TRUE(Contains(common::UCase(common::DecodeCp932(missing->body)), u"NOT FOUND"));
}

TEST_F(StandinServer, ListPagesAreShiftJisAndRefreshThemselves) {
  auto result = client->Get("/cluster/ORVANE.HTML");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=Shift_JIS");
  // The 30 is the value given with --refresh in kQuietSite.
  EXPECT_TRUE(Contains(common::DecodeCp932(result->body), u"<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30\">"));
}

// Two processes run one after the other with the same options, each taking five rounds of three
// steps and keeping the page after every round. The pages are compared as raw bytes, so the times
// and serials in them must agree too.
TEST(StandinServerStart, TheSameSeedGivesTheSamePageSequence) {
  auto sequence = [] {
    StandinProcess server(kQuietSite, {});
    httplib::Client client("127.0.0.1", server.Port());
    std::vector<std::string> pages;
    for (int i = 0; i < 5; ++i) {
      client.Post("/control/step", httplib::Params{{"count", "3"}});
      auto page = client.Get("/cluster/ORVANE.HTML");
      pages.push_back(page ? page->body : std::string());
    }
    EXPECT_EQ(server.Terminate(), 0);
    return pages;
  };
  const auto first = sequence();
  EXPECT_EQ(first, sequence());
  // A failed request is kept as an empty string, so two runs that failed alike would compare
  // equal. This check and the next show that there was a page and that the steps changed it.
  EXPECT_FALSE(first.front().empty());
  EXPECT_NE(first.front(), first.back());
}

// Port 70000 is above 65535, the highest a TCP port can be. The process gives no address and ends
// with 2, the same result as for a relay password with a blank in it.
TEST(StandinServerStart, RefusesBadOptions) {
  StandinProcess bad({"--port", "70000"}, {});
  EXPECT_TRUE(bad.BaseAddress().empty());
  EXPECT_EQ(bad.Terminate(), 2);

  StandinProcess badRelay({"--port", "0"}, {"ORVANE_STANDIN_RELAY_PASSWORD=has blank"});
  EXPECT_EQ(badRelay.Terminate(), 2);
}

}  // namespace

namespace {

// An outage: both list pages answer its status with a page of no records,
// the rest of the site answers as before, and status 0 brings the lists back.
TEST_F(StandinServer, AnOutageMakesTheListPagesAnswerItsStatusWithoutRecords) {
  // There is no reset here: the test relies on the spots the site starts with. With none, an empty
  // list during the outage and the equal count at the end would prove nothing.
  const std::size_t before = ListRecords().size();
  ASSERT_GT(before, 0u);
  EXPECT_EQ(Control("outage", {{"status", "503"}}), "out of service 503\n");
  for (const char* list : {"/cluster/ORVANE.HTML", "/cluster/ORVANEENG.HTML"}) {
    auto result = client->Get(list);
    ASSERT_TRUE(result) << list;
    EXPECT_EQ(result->status, 503) << list;
    const std::u16string body = common::UCase(common::DecodeCp932(result->body));
    EXPECT_TRUE(Contains(body, u"SERVICE UNAVAILABLE")) << list;
    EXPECT_TRUE(viewer::ParseSpotPage(body).empty()) << list;
    EXPECT_FALSE(Contains(body, u"<LINESTART>")) << list;
  }
  // Get accepts only status 200, so this also shows that the index page is not part of the outage.
  EXPECT_TRUE(Contains(Get("/cluster/INDEX.HTML"), u"<A"));
  // 399 and 600 lie just outside the error statuses 400 to 599; 200 is a success and "x" no
  // number. Each is answered with 400.
  for (const char* bad : {"200", "399", "600", "x"}) {
    auto refused = client->Post("/control/outage", httplib::Params{{"status", bad}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << bad;
  }
  EXPECT_EQ(Control("outage", {{"status", "0"}}), "in service\n");
  // With no traffic running, the count must be the one from before, so the outage hid the spots
  // without dropping them.
  EXPECT_EQ(ListRecords().size(), before);
}

}  // namespace
