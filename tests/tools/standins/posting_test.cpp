// zelk.asp, the relay service and the message board, called directly with the
// raw queries and bodies a client sends.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/query_encoding.h"
#include "common/text.h"
#include "tools/standins/site/posting.h"

namespace standin {
namespace {

// The posting tests build a query from PostFields with Query and hand it to AnswerPosting together
// with a SiteState, then read both the answer's text and the spots the state now holds. The relay
// and board tests follow the same pattern with AnswerRelayReport and AnswerBoardPost, while the
// query reader, the form reader and the password check are also tested on their own through tables
// of cases. The time is passed in as kNow, so a stored spot can be compared with a fixed time
// instead of the clock.
const SiteTime kNow{2026, 12, 20, 13, 5};
// The password holds "&" and "=", the two characters that divide a query. It matches only if the
// value was percent-encoded before sending and decoded after the query was split.
const std::optional<std::u16string> kPassword = u"pa&ss=1";

// The defaults form a request the site accepts, so a test changes just the field it is about, and
// a refusal can then be put down to that one change.
struct PostFields {
  std::u16string callFrom = u"JA1ZLK";
  std::u16string qthFrom = u"1001";
  std::u16string callTo = u"JA2XYZ/1";
  std::u16string freq = u"7050.0";
  std::u16string style = u"5";
  std::u16string mode = u"2";
  std::u16string qth = u"あさひかわ";
  std::u16string comments = u"テスト & <ok> = 1";
  std::u16string password = u"pa&ss=1";
  std::u16string menu = u"SUBMIT";
};

// The query exactly as the sender builds it: keys in order, CP932 values.
std::string Query(const PostFields& f) {
  // The items point at the fields instead of copying them. The names do not line up everywhere:
  // style travels as "OperationMode" and mode as "Mode", so "5" ends up as the spot's style and
  // "2" as its mode CW. The order of the table is the order in the query.
  const std::pair<const char*, const std::u16string*> items[] = {
      {"CallSignFrom", &f.callFrom}, {"QTHFrom", &f.qthFrom}, {"CallSignTo", &f.callTo},  {"Freq", &f.freq},
      {"OperationMode", &f.style},   {"Mode", &f.mode},       {"QTH", &f.qth},            {"Comments", &f.comments},
      {"Password", &f.password},     {"Menu", &f.menu}};
  std::string query;
  for (const auto& [key, value] : items) {
    if (!query.empty()) query += "&";
    // Only the value is encoded, since the keys are plain ASCII. An empty value still sends its
    // key and "=", so a refusal of an empty field is not caused by a missing key.
    query += std::string(key) + "=" + common::PercentEncodeCp932(*value);
  }
  return query;
}

// InStr counts positions from 1 and gives 0 for no match, so anything above 0 means found.
bool Contains(std::u16string_view text, std::u16string_view what) { return common::InStr(text, what) > 0; }

// GoogleTest makes a new fixture object for each test, so each starts with no spots and its own
// serial count.
class StandinPosting : public ::testing::Test {
 protected:
  // The password parameter is the one the site is configured with; the one the sender offers is in
  // the fields. Keeping them apart lets a test run the site with no password at all.
  std::u16string Post(const PostFields& fields, const std::optional<std::u16string>& password = kPassword) {
    return AnswerPosting(Query(fields), state, data, password, kNow);
  }
  // The number is the serial of the first spot added, and later ones count up from it.
  SiteState state{1000};
  ReferenceData data = BuiltInReferenceData();
};

TEST_F(StandinPosting, SubmitAddsTheDecodedSpotAndAnswersWithTheSuccessText) {
  const std::u16string answer = Post(PostFields{});
  EXPECT_TRUE(Contains(answer, u"投稿を書き込みました"));
  ASSERT_EQ(state.Spots().size(), 1u);
  const Spot& spot = state.Spots().front();
  EXPECT_EQ(spot.serial, 1000);
  EXPECT_EQ(spot.time, kNow);
  EXPECT_EQ(spot.callTo, u"JA2XYZ/1");
  EXPECT_EQ(spot.freq, u"7050.0");
  EXPECT_EQ(spot.mode, u"CW");
  EXPECT_EQ(spot.style, u"移動運用");
  EXPECT_EQ(spot.qth, u"あさひかわ");
  // The sender gave only the station's name in kana. The municipality comes from the reference
  // data given to AnswerPosting, and qth itself stays as it was typed.
  EXPECT_EQ(spot.qthName, u"旭川市");  // the roadside station's municipality
  EXPECT_EQ(spot.comments, u"テスト & <ok> = 1");
  EXPECT_EQ(spot.callFrom, u"JA1ZLK");
}

// The posts pile up in one state, and front() is the newest spot. As the expected texts all
// differ, a refused post would leave the previous text in front and fail its case.
TEST_F(StandinPosting, ModeNumbersBecomeTheSiteModeTexts) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"1", u"SSB"}, {u"8", u"WS"}, {u"9", u"WiRES"}, {u"10", u"ATV"}, {u"50", u"BEACON"}, {u"51", u"TV Stn"}};
  for (const auto& [number, text] : cases) {
    PostFields fields;
    fields.mode = number;
    fields.freq = u"14025.5";
    Post(fields);
    ASSERT_FALSE(state.Spots().empty());
    EXPECT_EQ(state.Spots().front().mode, text) << common::ToUtf8(number);
  }
}

TEST_F(StandinPosting, RefusedPostsChangeNothingAndSayWhyInTheRightForm) {
  // The cases show the split: a value that is present but wrong gives Error, while a required
  // field left blank or an unknown menu gives the input form again. An empty password belongs to
  // the first kind.
  enum class Form { Error, InputForm };
  struct Case {
    const char* name;
    // A lambda without captures converts to a plain function pointer, so each case can carry its
    // own change to the default fields.
    void (*change)(PostFields&);
    Form form;
  };
  const Case cases[] = {
      {"wrong password", [](PostFields& f) { f.password = u"pa&ss=2"; }, Form::Error},
      {"empty password", [](PostFields& f) { f.password = u""; }, Form::Error},
      {"frequency not a number", [](PostFields& f) { f.freq = u"7.0.5"; }, Form::Error},
      {"unknown mode", [](PostFields& f) { f.mode = u"11"; }, Form::Error},
      {"unknown style", [](PostFields& f) { f.style = u"7"; }, Form::Error},
      {"call with markup", [](PostFields& f) { f.callTo = u"<b>JA1"; }, Form::Error},
      {"empty frequency", [](PostFields& f) { f.freq = u""; }, Form::InputForm},
      {"empty call", [](PostFields& f) { f.callTo = u" "; }, Form::InputForm},
      {"no mode", [](PostFields& f) { f.mode = u""; }, Form::InputForm},
      {"no own location", [](PostFields& f) { f.qthFrom = u""; }, Form::InputForm},
      {"unknown menu", [](PostFields& f) { f.menu = u"POST"; }, Form::InputForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostFields fields;
    c.change(fields);
    // The answer is upper-cased so that the tags are found whatever case the page writes them in.
    // The Japanese success text has no case and can still be searched for.
    const std::u16string answer = common::UCase(Post(fields));
    EXPECT_FALSE(Contains(answer, u"投稿を書き込みました"));
    if (c.form == Form::Error) {
      const std::size_t s = common::InStr(answer, u"<ERROR>");
      ASSERT_NE(s, 0u);
      // "<ERROR>" is 7 characters long, so s + 7 is the first position after it. The closing tag
      // has to start later than that, which means there is at least one character of message
      // between the two.
      EXPECT_GT(common::InStr(answer, u"</ERROR>", s + 1), s + 7);
    } else {
      EXPECT_EQ(common::InStr(answer, u"<ERROR>"), 0u);
      const std::size_t br = common::InStr(answer, u"<BR>");
      ASSERT_NE(br, 0u);
      // "<BR>" takes up br to br + 3. The search starts at br + 5, so an input tag must follow
      // with at least one character in between; no match gives 0 and fails the comparison.
      EXPECT_GT(common::InStr(answer, u"<INPUT", br + 5), br + 4);
    }
    // One state serves all cases, so a spot let in by one of them is reported here under that
    // case's trace.
    EXPECT_TRUE(state.Spots().empty());
  }
}

// The sender offers an empty password on purpose: against an empty configured one a plain
// comparison would find them equal. Both ways of having no password, unset and empty, have to
// refuse.
TEST_F(StandinPosting, ASiteWithoutPasswordRefusesEveryPost) {
  PostFields fields;
  fields.password = u"";
  EXPECT_TRUE(Contains(Post(fields, std::nullopt), u"<ERROR>"));
  EXPECT_TRUE(Contains(Post(fields, std::u16string()), u"<ERROR>"));
  EXPECT_TRUE(state.Spots().empty());
}

// The three posts get serials 1000, 1001 and 1002, held newest first. The delete from JA1ZLK takes
// 1002, so JH1AAA's 1001 moves to the front and 1000 stays behind it.
TEST_F(StandinPosting, DeleteRemovesOnlyThePostersNewestSpot) {
  Post(PostFields{});
  PostFields other;
  other.callFrom = u"JH1AAA";
  Post(other);
  Post(PostFields{});
  ASSERT_EQ(state.Spots().size(), 3u);

  PostFields remove;
  remove.menu = u"DELETE";
  // The call is in lower case and the frequency below is written differently from the stored
  // "7050.0", so the delete must find its spot in spite of both.
  remove.callFrom = u"ja1zlk";
  remove.freq = u"7,050";  // the delete request carries the frequency as typed
  EXPECT_TRUE(Contains(Post(remove), u"RECORD DELETED"));
  ASSERT_EQ(state.Spots().size(), 2u);
  EXPECT_EQ(state.Spots()[0].callFrom, u"JH1AAA");
  EXPECT_EQ(state.Spots()[1].serial, 1000);

  // Spot 1000 would still fit this request, so it is the password alone that keeps it on the list.
  remove.password = u"wrong";
  EXPECT_FALSE(Contains(Post(remove), u"RECORD DELETED"));
  EXPECT_EQ(state.Spots().size(), 2u);
}

// The values are decoded after the query is split, so "%26%3D" gives "&=" inside one value. A key
// without "=", such as the bare submit, counts as present with an empty value, and a trailing "&"
// counts as one more key. Any departure gives nullopt for the whole query, not a partial list.
TEST(StandinOrderedQuery, KeysMustComeExactlyInOrder) {
  const std::vector<std::u16string_view> keys = {u"a", u"b", u"submit"};
  struct Case {
    const char* query;
    std::optional<std::vector<std::u16string>> values;
  };
  const Case cases[] = {
      {"a=1&b=%82%A0&submit", std::vector<std::u16string>{u"1", u"あ", u""}},
      {"a=%26%3D&b=&submit=x", std::vector<std::u16string>{u"&=", u"", u"x"}},
      {"b=1&a=2&submit", std::nullopt},       // out of order
      {"a=1&submit", std::nullopt},           // missing key
      {"a=1&b=2&submit&c=3", std::nullopt},   // extra key
      {"a=1&b=2&submit&", std::nullopt},      // trailing empty key
      {"a=%G1&b=2&submit", std::nullopt},     // broken escape
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(ReadOrderedQuery(c.query, keys), c.values);
  }
}

TEST(StandinPassword, MatchesOnlyTheWholeConfiguredPassword) {
  const std::optional<std::u16string> expected = u"secret";
  EXPECT_TRUE(PasswordMatches(u"secret", expected));
  // The wrong ones are empty, one character short, one too long, and different only in the case of
  // the first or the last letter.
  for (std::u16string_view wrong : {u"", u"secre", u"secrets", u"Secret", u"secreT"}) {
    EXPECT_FALSE(PasswordMatches(wrong, expected)) << common::ToUtf8(wrong);
  }
  EXPECT_FALSE(PasswordMatches(u"", std::nullopt));
  EXPECT_FALSE(PasswordMatches(u"", std::u16string()));
}

// The sender's reading of the relay form: the value after the last
// NAME="password" (+23) up to the quote before " SIZE=".
std::u16string PrefilledPassword(std::u16string_view page) {
  const std::size_t marker = common::InStrRev(page, u"NAME=\"password\"");
  // NAME="password" is 15 characters and the VALUE=" after it, with its leading blank, is 8, which
  // makes 23 to the first character of the value.
  const std::size_t v = marker + 23;
  const std::size_t e = common::InStr(page, u" SIZE=", v);
  // The closing quote stands at e - 1, so the value is e - v - 1 long: with "ab12cd34", e is v + 9
  // and the length 8. For an empty value e is v + 1, and for a missing SIZE it is 0; both give an
  // empty string.
  return v + 1 < e ? common::Mid(page, v, e - v - 1) : std::u16string();
}

TEST(StandinRelay, FormCarriesTheOwnCallAndThePasswordWhereTheSenderReadsIt) {
  const std::u16string page = RenderRelayForm({u"JA1ZLK", u"ab12cd34"});
  EXPECT_TRUE(Contains(page, u"JA1ZLK"));
  EXPECT_EQ(PrefilledPassword(page), u"ab12cd34");
  EXPECT_EQ(PrefilledPassword(RenderRelayForm({u"JA1ZLK", std::nullopt})), u"");
}

TEST(StandinRelay, ReportWithTheAccountsPasswordIsSentAndListed) {
  SiteState state(1);
  const RelayAccount account{u"JA1ZLK", u"ab12cd34"};
  // The frequency is sent in two parts, freq1 before the decimal point and freq3 after it, so 7050
  // and 5 are stored as "7050.5".
  const std::string report = "call=JA2ABC&freq1=7050&freq3=5&rmks=" + common::PercentEncodeCp932(u"こんにちは & bye") +
                             "&from=JA1ZLK&password=ab12cd34&submit";
  EXPECT_TRUE(Contains(common::UCase(AnswerRelayReport(report, state, account, kNow)), u"YOUR REPORT HAS BEEN SENT"));
  ASSERT_EQ(state.Spots().size(), 1u);
  EXPECT_EQ(state.Spots().front().freq, u"7050.5");
  EXPECT_EQ(state.Spots().front().comments, u"こんにちは & bye");

  // Each differs from an acceptable report in one respect: the password, the sender's call, an
  // empty frequency, and the order of the keys.
  for (const char* refused : {"call=JA2ABC&freq1=7050&freq3=5&rmks=&from=JA1ZLK&password=wrong&submit",
                              "call=JA2ABC&freq1=7050&freq3=5&rmks=&from=JA9XXX&password=ab12cd34&submit",
                              "call=JA2ABC&freq1=&freq3=5&rmks=&from=JA1ZLK&password=ab12cd34&submit",
                              "freq1=7050&call=JA2ABC&freq3=5&rmks=&from=JA1ZLK&password=ab12cd34&submit"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(Contains(common::UCase(AnswerRelayReport(refused, state, account, kNow)), u"YOUR REPORT HAS BEEN SENT"));
  }
  EXPECT_EQ(state.Spots().size(), 1u);
}

constexpr std::string_view kForm = "application/x-www-form-urlencoded";

TEST(StandinBoard, ReadsItsBodyAsAWebServersFormReaderDoes) {
  const struct {
    const char* what;
    std::string_view contentType;
    std::string body;
    std::map<std::string, std::u16string, std::less<>> fields;
  } cases[] = {
      {"percent-encoded CP932", kForm, "n=JA1ZLK&m=7050%20%88%DA%93%AE%2B1%25%26", {{"n", u"JA1ZLK"}, {"m", u"7050 移動+1%&"}}},
      {"a plus is a blank", kForm, "m=a+b", {{"m", u"a b"}}},
      {"an escape is decoded", kForm, "m=x%41%2b", {{"m", u"xA+"}}},
      {"a percent without two hex digits stays", kForm, "m=100%&n=5%z", {{"m", u"100%"}, {"n", u"5%z"}}},
      {"plain CP932 bytes are taken as they are", kForm, "m=" + common::EncodeCp932(u"移動"), {{"m", u"移動"}}},
      {"the first of a name wins, a field without = is empty", kForm, "m=1&m=2&u", {{"m", u"1"}, {"u", u""}}},
      {"any case, with parameters", "Application/X-WWW-Form-URLEncoded; charset=Shift_JIS", "u=ok", {{"u", u"ok"}}},
      {"no content type: no form", "", "n=JA1ZLK&m=text", {}},
      {"another content type: no form", "text/plain", "n=JA1ZLK&m=text", {}},
  };
  // The whole map is compared, so a field too many fails as well as a wrong value. A body that
  // does not count as a form gives an empty map.
  for (const auto& c : cases) EXPECT_EQ(ReadFormBody(c.contentType, c.body), c.fields) << c.what;
}

TEST(StandinBoard, PostsFormsAndTakesTheNewestBack) {
  SiteState state(1);
  AnswerBoardPost(kForm, "n=JA1ZLK&m=" + common::PercentEncodeCp932(u"7050 JA2ABC JCC#1001 ＆ テスト+1"), state, kNow);
  // Here the message comes before the name: the board finds its fields by name, unlike the posting
  // and relay queries, whose order is fixed.
  AnswerBoardPost(kForm, "m=second&n=JH1AAA", state, kNow);
  ASSERT_EQ(state.BoardMessages().size(), 2u);
  EXPECT_EQ(state.BoardMessages()[1].name, u"JA1ZLK");
  EXPECT_EQ(state.BoardMessages()[1].message, u"7050 JA2ABC JCC#1001 ＆ テスト+1");
  EXPECT_EQ(state.BoardMessages()[0].name, u"JH1AAA");

  // A "+" the sender did not encode is what a form reader makes of it.
  AnswerBoardPost(kForm, "n=JA1ZLK&m=a+b", state, kNow);
  ASSERT_EQ(state.BoardMessages().size(), 3u);
  EXPECT_EQ(state.BoardMessages()[0].message, u"a b");

  // "u=ok" takes back the newest message, here "a b", and the one from JH1AAA is in front again.
  AnswerBoardPost(kForm, "u=ok", state, kNow);
  ASSERT_EQ(state.BoardMessages().size(), 2u);
  EXPECT_EQ(state.BoardMessages()[0].name, u"JH1AAA");

  // None of these four may change the board: the undo and the post without a content type are not
  // read as forms, and a post without a name or with both fields empty is not stored.
  AnswerBoardPost("", "u=ok", state, kNow);
  AnswerBoardPost("", "n=JA1ZLK&m=no content type", state, kNow);
  AnswerBoardPost(kForm, "m=no name", state, kNow);
  AnswerBoardPost(kForm, "n=&m=", state, kNow);
  EXPECT_EQ(state.BoardMessages().size(), 2u);
}

}  // namespace
}  // namespace standin
