#include "sender/posting/site_protocol.h"

#include "common/cp932.h"
#include "common/query_encoding.h"
#include "common/text.h"

namespace sender::posting {
namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

std::u16string WithErrorLine(std::u16string text) {
    text += kCrLf;
    text += kCrLf;
    text += kWriteError;
    return text;
}

}  // namespace

// Percent-encoded bytes are plain ASCII, so reading them as UTF-8 loses nothing.
std::u16string EncodedQueryValue(std::u16string_view value) { return common::FromUtf8(common::PercentEncodeCp932(value)); }

std::u16string SiteRequestUrl(std::u16string_view baseAddress, const SiteRequest& r, SiteMenu menu) {
    std::u16string url(baseAddress);
    url += u"/zelk.asp?CallSignFrom=" + EncodedQueryValue(r.callSignFrom);
    url += u"&QTHFrom=" + EncodedQueryValue(r.qthFrom);
    url += u"&CallSignTo=" + EncodedQueryValue(r.callSignTo);
    url += u"&Freq=" + EncodedQueryValue(r.freq);
    url += u"&OperationMode=" + EncodedQueryValue(r.operationMode);
    url += u"&Mode=" + EncodedQueryValue(r.mode);
    url += u"&QTH=" + EncodedQueryValue(r.qth);
    url += u"&Comments=" + EncodedQueryValue(r.comments);
    url += u"&Password=" + EncodedQueryValue(r.password);
    url += menu == SiteMenu::Submit ? u"&Menu=SUBMIT" : u"&Menu=DELETE";
    return url;
}

std::u16string SiteAnswerText(std::string_view body) { return common::UCase(common::DecodeCp932(body)); }

std::optional<std::u16string> SiteRefusalMessage(std::u16string_view answer) {
    using common::InStr;
    using common::Mid;
    using common::Replace;
    if (const std::size_t error = InStr(answer, u"<ERROR>"); error != 0) {
        const std::size_t s = error + 7;
        // The search starts one character past s, so the error text must hold at least one
        // character; an empty element finds no end tag and gives no message.
        const std::size_t e = InStr(answer, u"</ERROR>", s + 1);
        if (e == 0 || s >= e) return std::nullopt;
        // Double breaks are removed before single ones are turned into line breaks; in the other
        // order each pair would leave an empty line. A, break, B, break, break, C ends as "A" and
        // "BC" on two lines.
        std::u16string text = Replace(Mid(answer, s, e - s), u"<BR><BR>", u"");
        text = Replace(text, u"<A HREF=>", u"<");
        text = Replace(text, u"</A>", u"");
        return WithErrorLine(Replace(text, u"<BR>", kCrLf));
    }
    const std::size_t p = InStr(answer, u"<BR>");
    const std::size_t s = p + 4;
    const std::size_t e = InStr(answer, u"<INPUT", p + 5);
    if (e == 0 || s >= e) return std::nullopt;
    const std::u16string text = Replace(Mid(answer, s, e - s), u"<BR><BR>", u"");
    return WithErrorLine(Replace(text, u"<BR>", kCrLf));
}

std::string BoardPostBody(std::u16string_view ownCall, std::u16string_view spotLine) {
    return "n=" + common::PercentEncodeCp932(ownCall) + "&m=" + common::PercentEncodeCp932(spotLine);
}

std::string BoardDeleteBody() { return "u=ok"; }

bool IsBoardTarget(std::u16string_view target) {
    return target == u"3" || target == u"4" || target == u"5" || target == u"10";
}

}  // namespace sender::posting
