// libFuzzer target: any page text, as the browser may deliver it or a broken
// proxy may mangle it, must be cut without a crash, without reading past the
// end, and into at most 25 records. The parser finds a record's tags in one
// pass; here the same records are also read the plain way, one search per
// tag, and both must agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "viewer/feed/spot_parser.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

using common::InStr;

std::u16string PlainField(std::u16string_view stretch, std::u16string_view open,
                          std::u16string_view close, std::size_t offset) {
    const std::size_t a = InStr(stretch, open) + offset;
    const std::size_t b = InStr(stretch, close);
    return b > a ? common::Mid(stretch, a, b - a) : std::u16string();
}

viewer::SpotRecord PlainRecord(std::u16string_view stretch) {
    viewer::SpotRecord r;
    r.isAnnouncement = InStr(stretch, u"<ANNAUNCE>") != 0;
    r.dateTime = PlainField(stretch, u"<DATE>", u"</DATE>", 11) + u" " +
                 PlainField(stretch, u"<TIME>", u"</TIME>", 6);
    if (r.isAnnouncement) {
        r.frequency = viewer::kAnnouncementFrequency;
        r.call = viewer::kAnnouncementCall;
        r.locationCode = viewer::kAnnouncementLocationCode;
        r.locationName = viewer::kAnnouncementMarker;
        r.mode = viewer::kAnnouncementMode;
        r.remarks = viewer::kAnnouncementRemarks;
    } else {
        r.frequency = PlainField(stretch, u"<FREQ>", u"</FREQ>", 6);
        r.call = PlainField(stretch, u"<CALLSIGNTO>", u"</CALLSIGNTO>", 12);
        r.locationCode = PlainField(stretch, u"<QTH>", u"</QTH>", 5);
        r.locationName = PlainField(stretch, u"<QTHNAME>", u"</QTHNAME>", 9);
        r.mode = PlainField(stretch, u"<MODE>", u"</MODE>", 6);
        r.remarks = common::Replace(
            common::Replace(common::Replace(PlainField(stretch, u"<COMMENTS>", u"</COMMENTS>", 10),
                                            u"&LT;", u"<"),
                            u"&GT;", u">"),
            u"&AMP;", u"&");
    }
    r.reporter = PlainField(stretch, u"<CALLSIGNFROM>", u"</CALLSIGNFROM>", 14);
    std::u16string id = PlainField(stretch, u"<LINESTART>", u"</LINESTART>", 11);
    for (std::u16string_view mark : {u"<", u"!", u"-", u">"}) {
        id = common::Replace(id, mark, u"");
    }
    r.postId = r.isAnnouncement ? common::Replace(id, u"&AMP;", u"&") : id;
    return r;
}

std::vector<viewer::SpotRecord> PlainParse(std::u16string_view text) {
    std::vector<viewer::SpotRecord> records;
    std::size_t s = InStr(text, u"<LINESTART>");
    std::size_t e = s == 0 ? 0 : InStr(text, u"<LINESTART>", s + 1);
    if (s != 0 && e == 0) {
        e = InStr(text, u"<LINEEND>", s + 1);
    }
    if (s == 0 || e <= s) {
        return records;
    }
    records.push_back(PlainRecord(text.substr(s - 1, e - s)));
    while (records.size() < 25) {
        s = InStr(text, u"<LINESTART>", e);
        if (s == 0) {
            break;
        }
        e = InStr(text, u"<LINEEND>", s + 1) + 9;
        if (e <= s) {
            break;
        }
        records.push_back(PlainRecord(text.substr(s - 1, e - s)));
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string page =
        common::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    const std::u16string upper = common::UCase(page);
    const auto records = viewer::ParseSpotPage(upper);
    Require(records.size() <= viewer::kMaxSpotRecords);
    Require(records == PlainParse(upper));
    for (const auto& record : records) {
        for (char16_t c : record.postId) {
            Require(c != u'<' && c != u'!' && c != u'-' && c != u'>');
        }
        if (record.isAnnouncement) {
            Require(record.locationName == viewer::kAnnouncementMarker);
        }
    }

    // A capture either keeps the old text, empties it, or takes a stretch of
    // the page that begins with a record start.
    const std::u16string kept = u"kept";
    std::u16string text = kept;
    viewer::CaptureAnnouncement(page, text);
    if (text != kept && !text.empty()) {
        Require(text.size() <= page.size());
        Require(text.rfind(u"<LINESTART>", 0) == 0);
        Require(page.find(text) != std::u16string::npos);
    }
    return 0;
}
