/*
 * Builds the pages of a DX cluster site as UTF-16 HTML strings, reading spots, announcements and
 * board messages from SiteState without changing it. Each page function assembles a body from the
 * small helpers and passes it to RenderPage, which adds the head and the closing tags. The list
 * page carries its data twice, as hidden tagged records and as a visible table. Text fields of
 * spots and board messages are escaped where they are inserted, while an announcement's html goes
 * in as markup.
 */
#include "tools/standins/site/pages.h"

#include "common/text.h"
#include "tools/standins/site/site_paths.h"

namespace standin {
namespace {

std::u16string Ascii(std::string_view text) { return common::FromUtf8(text); }

// The value is inserted unchanged, so callers escape plain text before passing it in.
std::u16string Tagged(std::u16string_view tag, std::u16string_view value) {
  std::u16string out;
  out += u"<";
  out += tag;
  out += u">";
  out += value;
  out += u"</";
  out += tag;
  out += u">";
  return out;
}

std::u16string Cell(std::u16string_view text) { return u"<TD>" + EscapeHtml(text) + u"</TD>"; }

// Keeps the date text from position 6 on, so it depends on the fixed layout of DateText.
std::u16string ShortDateTime(const SiteTime& time) {
  return common::Mid(DateText(time), 6) + u" " + TimeText(time);
}

std::u16string Link(const char* path, std::u16string_view caption) {
  return u"<A href=\"" + Ascii(path) + u"\">" + std::u16string(caption) + u"</A>";
}

std::u16string Navigation() {
  return u"<P>" + Link(paths::kTop, u"トップ") + u" | " + Link(paths::kJapaneseList, u"クラスタ") + u" | " +
         Link(paths::kEnglishList, u"English") + u" | " + Link(paths::kNotice, u"お知らせ") + u" | " +
         Link(paths::kSearch, u"検索") + u" | " + Link(paths::kHelp, u"ヘルプ") + u"</P>\n";
}

// The nine cells must stay in the order of SpotTableHead. The language changes just the place
// name; the other cells are the same in both lists.
std::u16string SpotTableRow(const Spot& spot, ListLanguage language) {
  const bool english = language == ListLanguage::English;
  return u"<TR>" + Cell(ShortDateTime(spot.time)) + Cell(spot.freq) + Cell(spot.callTo) + Cell(spot.qth) +
         Cell(english ? spot.qthNameEnglish : spot.qthName) + Cell(spot.mode) + Cell(spot.style) +
         Cell(spot.comments) + Cell(spot.callFrom) + u"</TR>\n";
}

std::u16string SpotTableHead(ListLanguage language) {
  if (language == ListLanguage::English) {
    return u"<TR><TH>Date Time</TH><TH>Freq kHz</TH><TH>Call</TH><TH>Code</TH><TH>QTH</TH><TH>Mode</TH>"
           u"<TH>Style</TH><TH>Remarks</TH><TH>Reporter</TH></TR>\n";
  }
  return u"<TR><TH>日時</TH><TH>周波数 kHz</TH><TH>コールサイン</TH><TH>コード</TH><TH>QTH</TH><TH>モード</TH>"
         u"<TH>運用形態</TH><TH>コメント</TH><TH>投稿者</TH></TR>\n";
}

}  // namespace

// Works in one pass over the input, so the ampersands it adds are not escaped again: "<A&B"
// becomes "&lt;A&amp;B". Quotes are replaced too because the search page puts the result inside a
// quoted attribute.
std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'&': out += u"&amp;"; break;
      case u'"': out += u"&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// One record per line, with the serial inside an HTML comment between the LINESTART tags. Unlike
// the table row it has the full date and leaves out the style.
std::u16string RenderSpotRecord(const Spot& spot, ListLanguage language) {
  const bool english = language == ListLanguage::English;
  return u"<LINESTART><!--" + common::ToText(spot.serial) + u"--></LINESTART>" +
         Tagged(u"DATE", DateText(spot.time)) + Tagged(u"TIME", TimeText(spot.time)) +
         Tagged(u"FREQ", EscapeHtml(spot.freq)) + Tagged(u"CALLSIGNTO", EscapeHtml(spot.callTo)) +
         Tagged(u"QTH", EscapeHtml(spot.qth)) +
         Tagged(u"QTHNAME", EscapeHtml(english ? spot.qthNameEnglish : spot.qthName)) +
         Tagged(u"MODE", EscapeHtml(spot.mode)) + Tagged(u"COMMENTS", EscapeHtml(spot.comments)) +
         Tagged(u"CALLSIGNFROM", EscapeHtml(spot.callFrom)) + u"<LINEEND></LINEEND>\n";
}

// Shares the line frame and the DATE, TIME and CALLSIGNFROM tags with a spot record, but puts
// blanks between the tags and a fixed name as the sender.
std::u16string RenderAnnouncementRecord(const Announcement& announcement) {
  return u"<LINESTART><!--" + common::ToText(announcement.serial) + u"--></LINESTART>" +
         Tagged(u"ANNAUNCE", announcement.html) + u" " + Tagged(u"DATE", DateText(announcement.time)) + u" " +
         Tagged(u"TIME", TimeText(announcement.time)) + u" " + Tagged(u"CALLSIGNFROM", u"ORVANE") +
         u"<LINEEND></LINEEND>\n";
}

// Escapes the title but not the body, which must arrive as finished HTML. The head declares
// Shift_JIS while the string is UTF-16, so the bytes sent have to be encoded to match. Zero or
// negative refreshSeconds leaves the refresh tag out.
std::u16string RenderPage(std::u16string_view title, std::u16string_view body, int refreshSeconds) {
  std::u16string page =
      u"<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\n";
  if (refreshSeconds > 0) {
    page += u"<META HTTP-EQUIV=\"Refresh\" CONTENT=\"" + common::ToText(refreshSeconds) + u"\">\n";
  }
  page += u"<TITLE>" + EscapeHtml(title) + u"</TITLE>\n</HEAD>\n<BODY>\n";
  page += body;
  page += u"</BODY>\n</HTML>\n";
  return page;
}

std::u16string RenderListPage(const SiteState& state, ListLanguage language, int refreshSeconds,
                              std::size_t rows) {
  const bool english = language == ListLanguage::English;
  std::u16string records;
  std::u16string table = u"<TABLE BORDER=1 CELLSPACING=0>\n" + SpotTableHead(language);
  // The announcement goes ahead of the spots and does not count towards rows. Its cell spans 8
  // columns, which with the time cell makes the table's nine.
  if (const auto& announcement = state.CurrentAnnouncement()) {
    records += RenderAnnouncementRecord(*announcement);
    table += u"<TR BGCOLOR=\"#FFE0E0\"><TD>" + ShortDateTime(announcement->time) + u"</TD><TD COLSPAN=8>" +
             (english ? std::u16string(u"From the administrator: ") : std::u16string(u"管理者より: ")) +
             announcement->html + u"</TD></TR>\n";
  }
  std::size_t shown = 0;
  for (const Spot& spot : state.Spots()) {
    // The count is compared before it is raised: with rows = 2 the third spot meets 2 == 2 and
    // ends the loop, and with 0 no spot is shown. Records and table grow in the same loop, so both
    // hold the same spots.
    if (shown++ == rows) break;
    records += RenderSpotRecord(spot, language);
    table += SpotTableRow(spot, language);
  }
  table += u"</TABLE>\n";
  const std::u16string heading = english ? u"Orvane DX Cluster" : u"Orvane DX クラスタ";
  const std::u16string body = u"<H2>" + heading + u"</H2>\n" + Navigation() +
                              u"<DIV ID=\"records\" STYLE=\"display:none\">\n" + records + u"</DIV>\n" + table;
  return RenderPage(heading, body, refreshSeconds);
}

// The index and the board are linked from here because Navigation has no entry for them.
std::u16string RenderTopPage() {
  const std::u16string body =
      u"<H1>Orvane DX クラスタ</H1>\n" + Navigation() + u"<UL>\n<LI>" +
      Link(paths::kJapaneseList, u"クラスタ (日本語)") + u"\n<LI>" + Link(paths::kEnglishList, u"Cluster (English)") +
      u"\n<LI>" + Link(paths::kIndex, u"ページ一覧") + u"\n<LI>" + Link(paths::kBoard, u"掲示板") + u"\n</UL>\n";
  return RenderPage(u"Orvane DX Cluster", body);
}

std::u16string RenderIndexPage() {
  const std::u16string body = u"<H2>ページ一覧</H2>\n" + Navigation() + u"<UL>\n<LI>" +
                              Link(paths::kJapaneseList, u"クラスタ (日本語)") + u"\n<LI>" +
                              Link(paths::kEnglishList, u"Cluster (English)") + u"\n</UL>\n";
  return RenderPage(u"Orvane ページ一覧", body);
}

std::u16string RenderNoticePage(const SiteState& state) {
  std::u16string body = u"<H2>お知らせ</H2>\n" + Navigation();
  if (const auto& announcement = state.CurrentAnnouncement()) {
    body += u"<P>" + DateText(announcement->time) + u" " + TimeText(announcement->time) + u"<BR>\n" +
            announcement->html + u"</P>\n";
  } else {
    body += u"<P>現在お知らせはありません。</P>\n";
  }
  return RenderPage(u"お知らせ", body);
}

std::u16string RenderSearchPage(const SiteState& state, std::u16string_view call) {
  const std::u16string wanted = common::UCase(common::Trim(call));
  std::u16string body = u"<H2>検索</H2>\n" + Navigation() + u"<FORM METHOD=GET ACTION=\"" + Ascii(paths::kSearch) +
                        u"\">コールサイン <INPUT TYPE=text NAME=\"call\" VALUE=\"" + EscapeHtml(wanted) +
                        u"\" SIZE=10> <INPUT TYPE=submit VALUE=\"検索\"></FORM>\n";
  body += u"<TABLE BORDER=1 CELLSPACING=0>\n" + SpotTableHead(ListLanguage::Japanese);
  for (const Spot& spot : state.Spots()) {
    // An empty search lists every spot. Otherwise the trimmed, upper-cased input may match
    // anywhere in the call sign, so " ja1 " finds JA1ZZZ. No row limit applies here.
    if (wanted.empty() || common::InStr(common::UCase(spot.callTo), wanted) > 0) {
      body += SpotTableRow(spot, ListLanguage::Japanese);
    }
  }
  body += u"</TABLE>\n";
  return RenderPage(u"検索", body);
}

std::u16string RenderHelpPage() {
  const std::u16string body =
      u"<H2>ヘルプ</H2>\n" + Navigation() +
      u"<P>クラスタのページは一定の間隔で自動的に更新されます。投稿は投稿ソフトから行ってください。</P>\n"
      u"<P>" + Link(paths::kCoffeeBreak, u"Coffee Break") + u"</P>\n";
  return RenderPage(u"ヘルプ", body);
}

std::u16string RenderCoffeeBreakPage() {
  const std::u16string body = u"<H2>Coffee Break</H2>\n" + Navigation() +
                              u"<P>運用の合間にひと休み。移動運用の際は道の駅の名前をコード欄に書くこともできます。</P>\n";
  return RenderPage(u"Coffee Break", body);
}

// Line breaks in a message pass through EscapeHtml unchanged, so a browser shows them as blanks.
std::u16string RenderBoardPage(const SiteState& state) {
  std::u16string body = u"<H2>掲示板</H2>\n" + Navigation() + u"<DL>\n";
  for (const BoardMessage& message : state.BoardMessages()) {
    body += u"<DT>" + ShortDateTime(message.time) + u" " + EscapeHtml(message.name) + u"<DD>" +
            EscapeHtml(message.message) + u"\n";
  }
  body += u"</DL>\n";
  return RenderPage(u"掲示板", body);
}

std::u16string RenderNotFoundPage() {
  return RenderPage(u"Not Found", u"<H2>Not Found</H2>\n<P>ページが見つかりません。</P>\n");
}

// The status appears in the heading alone; the wording stays the same for any number, and the
// caller has to set the response's own status.
std::u16string RenderOutagePage(int status) {
  return RenderPage(u"Service Unavailable", u"<H2>" + common::ToText(status) +
                                                u" Service Unavailable</H2>\n<P>ただいまメンテナンス中です。しばらくお待ちください。</P>\n");
}

}  // namespace standin
