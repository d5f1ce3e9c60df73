/*
 * Answers the site's three ways of writing to it: the posting page, the relay service and the
 * message board. Each takes the raw request text, splits and decodes it from CP932, checks the
 * fields one by one and returns a whole HTML page. The first check that fails decides the answer,
 * and the state is changed only once the checks for that action have passed. Posting and relay
 * share the strict query reader, the call sign test and the password test, and both end by adding
 * a Spot to the SiteState; the board has its own lenient form reader. Nothing here locks, so the
 * caller must guard the state.
 */
#include "tools/standins/site/posting.h"

#include <array>

#include "common/cp932.h"
#include "common/query_encoding.h"
#include "common/text.h"
#include "tools/standins/site/pages.h"
#include "tools/standins/site/site_paths.h"

namespace standin {
namespace {

// Indexes into the values ReadOrderedQuery returns for PostingKeys(). The enumerators must stand
// in the same order as that list, or a check would silently read another field's value.
enum PostingKey { kCallSignFrom, kQthFrom, kCallSignTo, kFreq, kOperationMode, kMode, kQth, kComments,
                  kPassword, kMenu };

// The site's numbers for the modes and operating styles the sender offers.
constexpr std::array<std::pair<int, std::u16string_view>, 12> kModes = {{
    {1, u"SSB"}, {2, u"CW"}, {3, u"FM"}, {4, u"AM"}, {5, u"RTTY"}, {6, u"PSK"}, {7, u"SSTV"},
    {8, u"WS"}, {9, u"WiRES"}, {10, u"ATV"}, {50, u"BEACON"}, {51, u"TV Stn"}}};
// The style is optional in a post, unlike the mode: AnswerSubmit looks here only when the field is
// not empty.
constexpr std::array<std::pair<int, std::u16string_view>, 6> kStyles = {{
    {1, u"QRP"}, {2, u"モービル"}, {3, u"Satellite"}, {4, u"EME"}, {5, u"移動運用"}, {6, u"固定局"}}};

// Counted in UTF-16 units after trimming. A post with longer comments is refused, while a relay
// report is cut to this length.
constexpr std::size_t kMaxComments = 40;

// Looks up the text for a number sent by the form. Nothing comes back for text that is no integer,
// for a number outside the table or for one with blanks around it, so " 2" fails where "2" gives
// "CW" from kModes.
template <std::size_t N>
std::optional<std::u16string> NumberedText(const std::array<std::pair<int, std::u16string_view>, N>& table,
                                           std::u16string_view number) {
  const auto value = common::ToInteger(number);
  if (!value || common::Trim(number) != number) return std::nullopt;
  for (const auto& [n, text] : table) {
    if (n == *value) return std::u16string(text);
  }
  return std::nullopt;
}

// A call sign: letters, digits and "/" only, so nothing of it is markup.
bool IsCallSign(std::u16string_view call, std::size_t maxLength) {
  // Lengths are inclusive: with a maxLength of 12, calls of 3 to 12 characters pass. Callers trim
  // first, since a blank anywhere fails the loop below.
  if (call.size() < 3 || call.size() > maxLength) return false;
  for (char16_t c : call) {
    const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'/';
    if (!ok) return false;
  }
  return true;
}

// True for one or more ASCII digits. Empty text is refused, which is how AnswerRelayReport turns
// down a report with a blank frequency part.
bool IsDigits(std::u16string_view text) {
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return !text.empty();
}

// A refusal the sender can tell from the input form by its <ERROR> element. The message is escaped
// here, so callers pass plain text.
std::u16string ErrorAnswer(std::u16string_view message) {
  return RenderPage(u"Orvane 投稿", u"<ERROR>" + EscapeHtml(message) + u"<BR></ERROR>\n<P><A href=\"/\">戻る</A></P>\n");
}

// The site's input form with a message above it: the message stands between
// the page's first "<BR>" and the form's first "<INPUT".
std::u16string FormAnswer(std::u16string_view message) {
  std::u16string body = u"<H3>Orvane 投稿フォーム</H3><BR>" + EscapeHtml(message) + u"<BR>\n";
  body += u"<FORM METHOD=GET ACTION=\"" + common::FromUtf8(paths::kPosting) + u"\">\n";
  // The inputs follow PostingKeys() and the submit button named "Menu" comes last, so a browser
  // sends the keys in just the order ReadOrderedQuery demands. Menu is skipped here because the
  // button supplies it; a second input of that name would be an extra key and make the query
  // unreadable.
  for (std::u16string_view key : PostingKeys()) {
    if (key == u"Menu") continue;
    body += u"<INPUT TYPE=" + std::u16string(key == u"Password" ? u"password" : u"text") + u" NAME=\"" +
            std::u16string(key) + u"\" SIZE=12> " + std::u16string(key) + u"\n";
  }
  body += u"<INPUT TYPE=submit NAME=\"Menu\" VALUE=\"SUBMIT\">\n</FORM>\n";
  return RenderPage(u"Orvane 投稿", body);
}

// Puts the message into the page as it is, without escaping; the callers pass fixed texts only,
// and text from a request would need EscapeHtml first.
std::u16string DoneAnswer(std::u16string_view message) {
  return RenderPage(u"Orvane 投稿", u"<P>" + std::u16string(message) + u"</P>\n<P><A href=\"/\">戻る</A></P>\n");
}

// Finds the name shown beside a posted code, trying the city, ward and gun codes first and then
// the roadside stations, whose spots carry a name instead of a code. Empty when neither matches,
// which does not stop the post.
std::u16string PlaceName(const ReferenceData& data, std::u16string_view code, bool english) {
  if (const Place* place = data.FindPlace(code)) return english ? place->romaji : place->name;
  // Station names are full-width, so a code starting with a single-byte character can skip the
  // search through the stations.
  if (!code.empty() && common::IsDoubleByteChar(code[0])) {
    for (const RoadsideStation& station : data.stations) {
      if (station.name == code) {
        if (english) {
          // A station has no romanised municipality of its own, so the English name is reached
          // through the municipality's code and stays empty if that code is not in the lists.
          const Place* place = data.FindPlace(station.code);
          return place != nullptr ? place->romaji : std::u16string();
        }
        return station.municipality;
      }
    }
  }
  return {};
}

// Second half of a SUBMIT, run after AnswerPosting has checked the poster, the password and that
// the required fields are filled. It checks the values themselves and adds the spot only after the
// last check, so a refused post leaves the list as it was.
std::u16string AnswerSubmit(const std::vector<std::u16string>& v, SiteState& state, const ReferenceData& data,
                            SiteTime now) {
  const std::u16string freqText = common::Trim(v[kFreq]);
  const auto freq = common::ToDouble(freqText);
  if (!freq || *freq <= 0 || *freq >= 1e8) return ErrorAnswer(u"周波数が正しくありません。 (kHz)");
  const auto mode = NumberedText(kModes, v[kMode]);
  if (!mode) return ErrorAnswer(u"モードが正しくありません。");
  // Two kinds of empty are kept apart: an empty string means no style was chosen and is accepted,
  // while an empty optional means a number that is not in kStyles and is refused.
  std::optional<std::u16string> style = std::u16string();
  if (!v[kOperationMode].empty()) style = NumberedText(kStyles, v[kOperationMode]);
  if (!style) return ErrorAnswer(u"運用形態が正しくありません。");
  const std::u16string callTo = common::UCase(common::Trim(v[kCallSignTo]));
  if (!IsCallSign(callTo, 12)) return ErrorAnswer(u"コールサインが正しくありません。");
  const std::u16string comments = common::Trim(v[kComments]);
  if (comments.size() > kMaxComments) return ErrorAnswer(u"コメントが長すぎます。");
  const std::u16string qth = common::Trim(v[kQth]);
  if (qth.size() > 20) return ErrorAnswer(u"コードが正しくありません。");

  Spot spot;
  spot.time = now;
  // The trimmed text is stored rather than the parsed number, so the list shows the frequency with
  // the digits the poster typed.
  spot.freq = freqText;
  spot.callTo = callTo;
  spot.qth = qth;
  spot.qthName = PlaceName(data, qth, false);
  spot.qthNameEnglish = PlaceName(data, qth, true);
  spot.mode = *mode;
  spot.comments = comments;
  spot.callFrom = common::UCase(common::Trim(v[kCallSignFrom]));
  spot.style = *style;
  state.AddSpot(std::move(spot));
  return DoneAnswer(u"投稿を書き込みました。 ありがとうございました。");
}

}  // namespace

// Walks the query one "&" part per expected key, with `at` on the start of the next part. After
// the last part `at` is one past the end of the query, which is how the loop notices a missing key
// and the final test an extra one. For the single key "a", "a=1" ends with at = 4 and size 3 and
// is accepted, but "a=1&" ends with at = 4 and size 4 and is refused. An empty query fails at the
// first key.
std::optional<std::vector<std::u16string>> ReadOrderedQuery(std::string_view query,
                                                            const std::vector<std::u16string_view>& keys) {
  std::vector<std::u16string> values;
  std::size_t at = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (at > query.size()) return std::nullopt;
    std::size_t end = query.find('&', at);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view part = query.substr(at, end - at);
    const std::size_t equals = part.find('=');
    const auto key = common::PercentDecodeCp932(part.substr(0, equals));
    if (!key || *key != keys[k]) return std::nullopt;
    std::optional<std::u16string> value = std::u16string();
    if (equals != std::string_view::npos) value = common::PercentDecodeCp932(part.substr(equals + 1));
    if (!value) return std::nullopt;
    values.push_back(std::move(*value));
    at = end + 1;
  }
  if (at <= query.size()) return std::nullopt;  // more keys than asked for
  return values;
}

// This order is part of the request format and is shared by the reader, the form in FormAnswer and
// the PostingKey indexes; change all of them together.
const std::vector<std::u16string_view>& PostingKeys() {
  static const std::vector<std::u16string_view> keys = {u"CallSignFrom", u"QTHFrom",  u"CallSignTo", u"Freq",
                                                        u"OperationMode", u"Mode",  u"QTH",        u"Comments",
                                                        u"Password",      u"Menu"};
  return keys;
}

// A site without a password, or with an empty one, matches nothing. The loop runs over the
// expected length whatever was given, and a length difference is noted beforehand: for expected
// "ab" and given "abc" the loop finds no difference, but the starting 1 still makes the result
// false.
bool PasswordMatches(std::u16string_view given, const std::optional<std::u16string>& expected) {
  if (!expected || expected->empty()) return false;
  unsigned difference = given.size() == expected->size() ? 0u : 1u;
  for (std::size_t i = 0; i < expected->size(); ++i) {
    const char16_t g = i < given.size() ? given[i] : u'\0';
    difference |= static_cast<unsigned>(g ^ (*expected)[i]);
  }
  return difference == 0;
}

// Checks what both actions need, in the order readable query, action, poster's call and password,
// before anything is changed. Missing input brings the form back so it can be filled in, while a
// wrong value gets an error page. An empty query is unreadable too, so opening the bare address
// shows the form.
std::u16string AnswerPosting(std::string_view query, SiteState& state, const ReferenceData& data,
                             const std::optional<std::u16string>& password, SiteTime now) {
  const auto values = ReadOrderedQuery(query, PostingKeys());
  if (!values) return FormAnswer(u"投稿内容を読み取れません。項目とその順序を確かめてください。");
  const auto& v = *values;
  const std::u16string menu = v[kMenu];
  if (menu != u"SUBMIT" && menu != u"DELETE") return FormAnswer(u"操作 (Menu) が正しくありません。");
  const std::u16string callFrom = common::Trim(v[kCallSignFrom]);
  if (callFrom.empty()) return FormAnswer(u"投稿者のコールサインを入力してください。");
  if (!IsCallSign(callFrom, 12)) return ErrorAnswer(u"投稿者のコールサインが正しくありません。");
  if (!password) return ErrorAnswer(u"このサイトには投稿用パスワードが設定されていません。");
  if (!PasswordMatches(v[kPassword], password)) return ErrorAnswer(u"パスワードが違います。");

  // Handled before the checks on the spot's fields, so a delete may leave them empty; their keys
  // must still be in the query.
  if (menu == u"DELETE") {
    if (!state.DeleteNewestFrom(callFrom)) return ErrorAnswer(u"取り消す投稿がありません。");
    return DoneAnswer(u"RECORD DELETED");
  }
  if (common::Trim(v[kQthFrom]).empty()) return FormAnswer(u"運用地を入力してください。");
  if (common::Trim(v[kCallSignTo]).empty()) return FormAnswer(u"コールサインを入力してください。");
  if (common::Trim(v[kFreq]).empty()) return FormAnswer(u"周波数を入力してください。");
  if (v[kMode].empty()) return FormAnswer(u"モードを選んでください。");
  return AnswerSubmit(v, state, data, now);
}

// The inputs stand in the order of the keys in AnswerRelayReport, ending with the submit button,
// so the form as sent is readable there. Call and password are escaped because they go into quoted
// VALUE attributes; without a password the input is left empty.
std::u16string RenderRelayForm(const RelayAccount& account) {
  const std::u16string call = EscapeHtml(account.call);
  const std::u16string password = account.password ? EscapeHtml(*account.password) : std::u16string();
  std::u16string body = u"<H2>Spot relay</H2>\n<P>Logged in as " + call + u"</P>\n<FORM METHOD=GET ACTION=\"" +
                        common::FromUtf8(paths::kRelay) + u"\">\n";
  body += u"Call <INPUT TYPE=text NAME=\"call\" SIZE=10><BR>\n";
  body += u"Freq <INPUT TYPE=text NAME=\"freq1\" SIZE=8>.<INPUT TYPE=text NAME=\"freq3\" SIZE=1> kHz<BR>\n";
  body += u"Remarks <INPUT TYPE=text NAME=\"rmks\" SIZE=30><BR>\n";
  body += u"From <INPUT TYPE=text NAME=\"from\" VALUE=\"" + call + u"\" SIZE=10><BR>\n";
  body += u"Password <INPUT TYPE=password NAME=\"password\" VALUE=\"" + password + u"\" SIZE=8><BR>\n";
  body += u"<INPUT TYPE=submit NAME=\"submit\" VALUE=\"Send\">\n</FORM>\n";
  return RenderPage(u"Spot relay", body);
}

// Values are read by position in `keys`: 0 call, 1 and 2 frequency, 3 remarks, 4 sender, 5
// password. The sender must be the relay account itself, compared without regard to case.
std::u16string AnswerRelayReport(std::string_view query, SiteState& state, const RelayAccount& account,
                                 SiteTime now) {
  static const std::vector<std::u16string_view> keys = {u"call", u"freq1", u"freq3", u"rmks",
                                                        u"from", u"password", u"submit"};
  auto refused = [](std::u16string_view why) {
    return RenderPage(u"Spot relay", u"<P>Report not sent: " + EscapeHtml(why) + u"</P>\n");
  };
  const auto values = ReadOrderedQuery(query, keys);
  if (!values) return refused(u"the request is not a report.");
  const auto& v = *values;
  const std::u16string from = common::UCase(common::Trim(v[4]));
  if (from != common::UCase(account.call) || !PasswordMatches(v[5], account.password)) {
    return refused(u"wrong call or password.");
  }
  const std::u16string call = common::UCase(common::Trim(v[0]));
  if (!IsCallSign(call, 12)) return refused(u"the call is not a call sign.");
  // kHz in two parts, whole and one decimal digit: 7050 and 5 for 7050.5.
  const std::u16string whole = common::Trim(v[1]);
  const std::u16string tenth = common::Trim(v[2]);
  // The whole part must be above zero by itself, so 0 and 5 for 0.5 kHz is refused; so is a report
  // that leaves the decimal digit empty.
  if (!IsDigits(whole) || whole.size() > 8 || !IsDigits(tenth) || tenth.size() != 1 || common::Val(whole) <= 0) {
    return refused(u"the frequency is not kHz with one decimal.");
  }
  const std::u16string freq = whole + u"." + tenth;
  // A report carries no mode, place or style, so those fields of the spot keep their defaults.
  Spot spot;
  spot.time = now;
  spot.freq = freq;
  spot.callTo = call;
  spot.comments = common::Left(common::Trim(v[3]), kMaxComments);
  spot.callFrom = from;
  state.AddSpot(std::move(spot));
  return RenderPage(u"Spot relay", u"<P>Your report has been sent. Thank you.</P>\n");
}

std::map<std::string, std::u16string, std::less<>> ReadFormBody(std::string_view contentType, std::string_view body) {
  std::map<std::string, std::u16string, std::less<>> fields;
  const std::u16string mediaType = common::UCase(common::Trim(common::FromUtf8(contentType.substr(0, contentType.find(';')))));
  if (mediaType != u"APPLICATION/X-WWW-FORM-URLENCODED") return fields;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Yields bytes, not characters, because one CP932 character may be half escaped: "%83A" becomes
  // the bytes 83 41, which only together read as "ア". The conversion therefore waits until the
  // whole value is decoded.
  auto decode = [&](std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') {
        bytes.push_back(' ');
      } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
        bytes.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
        i += 2;
      } else {
        bytes.push_back(text[i]);
      }
    }
    return bytes;
  };
  std::size_t at = 0;
  while (at <= body.size()) {
    std::size_t end = body.find('&', at);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    const std::string name = decode(pair.substr(0, equals));
    if (!name.empty()) {
      const std::string value = equals == std::string_view::npos ? std::string() : decode(pair.substr(equals + 1));
      // emplace leaves an existing entry alone, which is what makes the first field of a name win.
      // Assigning with [] would let the last one win.
      fields.emplace(name, common::DecodeCp932(value));
    }
    at = end + 1;
  }
  return fields;
}

// A request to undo is looked at first, so with "u" = "ok" any name and message sent along are
// ignored. The name is trimmed but the message is kept as written, line breaks and outer blanks
// included.
std::u16string AnswerBoardPost(std::string_view contentType, std::string_view body, SiteState& state, SiteTime now) {
  auto done = [](std::u16string_view message) { return RenderPage(u"掲示板", u"<P>" + std::u16string(message) + u"</P>\n"); };
  const auto fields = ReadFormBody(contentType, body);
  auto field = [&](std::string_view name) -> const std::u16string* {
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
  };
  if (const std::u16string* undo = field("u"); undo != nullptr && *undo == u"ok") {
    return done(state.RemoveNewestBoardMessage() ? u"取り消しました。" : u"取り消す書き込みがありません。");
  }
  const std::u16string* name = field("n");
  const std::u16string* text = field("m");
  if (name == nullptr || text == nullptr) return done(u"書き込めませんでした。");
  BoardMessage message;
  message.time = now;
  message.name = common::Trim(*name);
  message.message = *text;
  if (message.name.empty() || message.message.empty()) return done(u"名前と本文を書いてください。");
  state.AddBoardMessage(std::move(message));
  return done(u"書き込みました。");
}

}  // namespace standin
