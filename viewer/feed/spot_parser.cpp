#include "viewer/feed/spot_parser.h"

#include <array>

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

// The tags a record's fields are read by, opening and closing tag of each
// field side by side. None is a prefix of another, so at any position at
// most one of them starts.
enum Tag : std::size_t {
    kSerialOpen, kSerialClose, kDateOpen, kDateClose, kTimeOpen, kTimeClose,
    kFreqOpen, kFreqClose, kCallToOpen, kCallToClose, kQthOpen, kQthClose,
    kQthNameOpen, kQthNameClose, kModeOpen, kModeClose, kCommentsOpen, kCommentsClose,
    kCallFromOpen, kCallFromClose, kTagCount
};
constexpr std::u16string_view kTagTexts[kTagCount] = {
    kLineStart, u"</LINESTART>", u"<DATE>", u"</DATE>", u"<TIME>", u"</TIME>",
    u"<FREQ>", u"</FREQ>", u"<CALLSIGNTO>", u"</CALLSIGNTO>", u"<QTH>", u"</QTH>",
    u"<QTHNAME>", u"</QTHNAME>", u"<MODE>", u"</MODE>", u"<COMMENTS>", u"</COMMENTS>",
    u"<CALLSIGNFROM>", u"</CALLSIGNFROM>",
};

// For every tag, the position of its first occurrence in the record, as
// InStr from 1 gives it (0 when absent). One pass over the record's "<"
// characters finds them all, where a search per tag would walk the record
// twenty times; the pass stops once every tag has been seen.
using TagPositions = std::array<std::size_t, kTagCount>;

TagPositions LocateTags(std::u16string_view stretch) {
    TagPositions first{};
    std::size_t missing = kTagCount;
    for (std::size_t at = stretch.find(u'<'); at != std::u16string_view::npos && missing != 0;
         at = stretch.find(u'<', at + 1)) {
        const std::u16string_view rest = stretch.substr(at);
        if (rest.size() < 5) {
            return first;  // shorter than the shortest tag
        }
        for (std::size_t tag = 0; tag < kTagCount; ++tag) {
            const std::u16string_view text = kTagTexts[tag];
            if (rest[1] == text[1] && rest[2] == text[2] && rest.starts_with(text)) {
                if (first[tag] == 0) {
                    first[tag] = at + 1;
                    --missing;
                }
                break;
            }
        }
    }
    return first;
}

// A field of one record: from the opening tag's position plus `offset` up to
// the closing tag, both the first in the record. The site's date tag skips
// five characters of the date this way. An absent opening tag is not
// noticed: the value then starts at `offset` itself.
std::u16string FieldValue(std::u16string_view stretch, const TagPositions& at, Tag open,
                          std::size_t offset) {
    const std::size_t a = at[open] + offset;
    const std::size_t b = at[open + 1];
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
    const TagPositions at = LocateTags(stretch);
    SpotRecord record;
    record.IsAnnouncement = InStr(stretch, kAnnounceTag) != 0;
    record.DateTime = FieldValue(stretch, at, kDateOpen, 11) + u" " +
                      FieldValue(stretch, at, kTimeOpen, 6);
    if (record.IsAnnouncement) {
        record.Freq = kAnnouncementFreq;
        record.CallSignTo = kAnnouncementCallSignTo;
        record.Qth = kAnnouncementQth;
        record.QthName = kAnnouncementQthName;
        record.Mode = kAnnouncementMode;
        record.Comments = kAnnouncementComments;
    } else {
        record.Freq = FieldValue(stretch, at, kFreqOpen, 6);
        record.CallSignTo = FieldValue(stretch, at, kCallToOpen, 12);
        record.Qth = FieldValue(stretch, at, kQthOpen, 5);
        record.QthName = FieldValue(stretch, at, kQthNameOpen, 9);
        record.Mode = FieldValue(stretch, at, kModeOpen, 6);
        record.Comments = DecodeRemarks(FieldValue(stretch, at, kCommentsOpen, 10));
    }
    record.CallSignFrom = FieldValue(stretch, at, kCallFromOpen, 14);
    record.PostId = CleanSerial(FieldValue(stretch, at, kSerialOpen, 11), record.IsAnnouncement);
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
    // A page whose text begins with that record still gives its text.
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
