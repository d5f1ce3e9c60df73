#include "viewer/feed/spot_parser.h"

#include "common/text.h"

namespace viewer {
namespace {

using common::InStr;
using common::InStrRev;
using common::Mid;
using common::Replace;

constexpr std::u16string_view kLineStart = u"<LINESTART>";
constexpr std::u16string_view kLineEnd = u"<LINEEND>";
constexpr std::u16string_view kAnnounceTag = u"<ANNAUNCE>";

// The characters from `from` up to, not including, `to` (1-based), as a view
// into the page so a record is read without copying it.
std::u16string_view Stretch(std::u16string_view text, std::size_t from, std::size_t to) {
    return text.substr(from - 1, to - from);
}

// A field of one record: from the opening tag's position plus `offset` up to
// the closing tag, both searched from the record's start. The site's date
// tag skips five characters of the date this way. An absent opening tag is
// not noticed: the value then starts at `offset` itself.
std::u16string FieldValue(std::u16string_view stretch, std::u16string_view open,
                          std::u16string_view close, std::size_t offset) {
    const std::size_t a = InStr(stretch, open) + offset;
    const std::size_t b = InStr(stretch, close);
    if (b <= a) {
        return {};
    }
    return Mid(stretch, a, b - a);
}

// Remarks carry HTML entities; the ampersand goes last so that an encoded
// ampersand followed by "LT;" stays as the text "&LT;".
std::u16string DecodeRemarks(std::u16string text) {
    text = Replace(text, u"&LT;", u"<");
    text = Replace(text, u"&GT;", u">");
    return Replace(text, u"&AMP;", u"&");
}

// The serial may come wrapped in an HTML comment; only its digits matter.
std::u16string CleanSerial(std::u16string text, bool isAnnouncement) {
    for (std::u16string_view mark : {u"<", u"!", u"-", u">"}) {
        text = Replace(text, mark, u"");
    }
    if (isAnnouncement) {
        text = Replace(text, u"&AMP;", u"&");
    }
    return text;
}

SpotRecord ReadRecord(std::u16string_view stretch) {
    SpotRecord record;
    record.IsAnnouncement = InStr(stretch, kAnnounceTag) != 0;
    record.DateTime = FieldValue(stretch, u"<DATE>", u"</DATE>", 11) + u" " +
                      FieldValue(stretch, u"<TIME>", u"</TIME>", 6);
    if (record.IsAnnouncement) {
        record.Freq = kAnnouncementFreq;
        record.CallSignTo = kAnnouncementCallSignTo;
        record.Qth = kAnnouncementQth;
        record.QthName = kAnnouncementQthName;
        record.Mode = kAnnouncementMode;
        record.Comments = kAnnouncementComments;
    } else {
        record.Freq = FieldValue(stretch, u"<FREQ>", u"</FREQ>", 6);
        record.CallSignTo = FieldValue(stretch, u"<CALLSIGNTO>", u"</CALLSIGNTO>", 12);
        record.Qth = FieldValue(stretch, u"<QTH>", u"</QTH>", 5);
        record.QthName = FieldValue(stretch, u"<QTHNAME>", u"</QTHNAME>", 9);
        record.Mode = FieldValue(stretch, u"<MODE>", u"</MODE>", 6);
        record.Comments = DecodeRemarks(FieldValue(stretch, u"<COMMENTS>", u"</COMMENTS>", 10));
    }
    record.CallSignFrom = FieldValue(stretch, u"<CALLSIGNFROM>", u"</CALLSIGNFROM>", 14);
    record.PostId = CleanSerial(FieldValue(stretch, kLineStart, u"</LINESTART>", 11),
                                record.IsAnnouncement);
    return record;
}

}  // namespace

std::vector<SpotRecord> ParseSpotPage(std::u16string_view text) {
    std::vector<SpotRecord> records;

    // The first record runs up to the start of the next one, or up to its
    // own end tag when it is the only one.
    std::size_t s = InStr(text, kLineStart);
    if (s == 0) {
        return records;
    }
    std::size_t e = InStr(text, kLineStart, s + 1);
    if (e == 0) {
        e = InStr(text, kLineEnd, s + 1);
    }
    if (e <= s) {
        return records;
    }
    records.push_back(ReadRecord(Stretch(text, s, e)));

    // Every later record runs through the end of its own end tag.
    while (records.size() < kMaxSpotRecords) {
        s = InStr(text, kLineStart, e);
        if (s == 0) {
            break;
        }
        const std::size_t end = InStr(text, kLineEnd, s + 1);
        if (end == 0) {
            break;
        }
        e = end + kLineEnd.size();
        records.push_back(ReadRecord(Stretch(text, s, e)));
    }
    return records;
}

void CaptureAnnouncement(std::u16string_view pageText, std::u16string& announcementText) {
    const std::size_t a = InStr(pageText, kAnnounceTag);
    if (a == 0) {
        return;
    }
    // The record start that ends at or before the marker: the last one
    // lying wholly within the text before it.
    const std::size_t b = InStrRev(pageText, kLineStart, a);
    if (b == 0) {
        announcementText.clear();
        return;
    }
    std::size_t e = InStr(pageText, kLineStart, b + 1);
    if (e == 0) {
        e = InStr(pageText, kLineEnd, b + 1);
    }
    if (e == 0) {
        return;
    }
    announcementText = Stretch(pageText, b, e);
}

}  // namespace viewer
