#include "viewer/feed/spot_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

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

// The tags a record is read by: the opening and closing tag of each field
// side by side, then the announcement mark and the record's end. Each holds
// one "<", its first character, so a tag whose "<" lies inside a stretch lies
// wholly inside it, and none is a prefix of another, so at most one starts
// at any position.
enum Tag : std::size_t {
    kSerialOpen, kSerialClose, kDateOpen, kDateClose, kTimeOpen, kTimeClose,
    kFreqOpen, kFreqClose, kCallToOpen, kCallToClose, kQthOpen, kQthClose,
    kQthNameOpen, kQthNameClose, kModeOpen, kModeClose, kCommentsOpen, kCommentsClose,
    kCallFromOpen, kCallFromClose, kAnnounce, kEnd, kTagCount, kNoTag = kTagCount
};
constexpr std::u16string_view kTagTexts[kTagCount] = {
    kLineStart, u"</LINESTART>", u"<DATE>", u"</DATE>", u"<TIME>", u"</TIME>",
    u"<FREQ>", u"</FREQ>", u"<CALLSIGNTO>", u"</CALLSIGNTO>", u"<QTH>", u"</QTH>",
    u"<QTHNAME>", u"</QTHNAME>", u"<MODE>", u"</MODE>", u"<COMMENTS>", u"</COMMENTS>",
    u"<CALLSIGNFROM>", u"</CALLSIGNFROM>", kAnnounceTag, kLineEnd,
};

// The tags that may start at a "<", by the letter after it (after "</" for
// closing tags): one bit per tag, so a "<" is compared with one to three
// tags, most of the page's own markup with none.
struct TagIndex {
    std::array<std::uint32_t, 128> opening{};
    std::array<std::uint32_t, 128> closing{};
};
constexpr TagIndex MakeTagIndex() {
    TagIndex index;
    for (std::size_t tag = 0; tag < kTagCount; ++tag) {
        const std::u16string_view text = kTagTexts[tag];
        if (text[1] == u'/') {
            index.closing[text[2]] |= std::uint32_t{1} << tag;
        } else {
            index.opening[text[1]] |= std::uint32_t{1} << tag;
        }
    }
    return index;
}
constexpr TagIndex kTagIndex = MakeTagIndex();

// The tag that starts at `at`, a "<" of the text, or kNoTag.
Tag TagAt(std::u16string_view text, std::size_t at) {
    const std::u16string_view rest = text.substr(at);
    if (rest.size() < 3) {
        return kNoTag;
    }
    const bool closing = rest[1] == u'/';
    const char16_t key = closing ? rest[2] : rest[1];
    if (key >= 128) {
        return kNoTag;
    }
    for (std::uint32_t candidates = (closing ? kTagIndex.closing : kTagIndex.opening)[key]; candidates != 0;
         candidates &= candidates - 1) {
        const auto tag = static_cast<Tag>(std::countr_zero(candidates));
        const std::u16string_view tagText = kTagTexts[tag];
        // The letter after the key tells most of the page's own markup apart
        // before the whole tag is compared.
        if (rest.size() >= tagText.size() && rest[3] == tagText[3] && rest.starts_with(tagText)) {
            return tag;
        }
    }
    return kNoTag;
}

// The next "<" at or after index `from` (0-based), or npos. The C library's
// vectorised byte search finds the candidates (a "<" has 0x3C in one of its
// two bytes), and only those are compared: the standard library's char16_t
// search walks one unit at a time, and the page's "<" lie a dozen or so
// characters apart, too close for a general substring search to pay.
std::size_t NextOpening(std::u16string_view text, std::size_t from) {
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin + std::min(from, text.size()); p < end;) {
        const auto* hit = static_cast<const char*>(
            std::memchr(p, u'<', static_cast<std::size_t>(end - p) * sizeof(char16_t)));
        if (hit == nullptr) {
            break;
        }
        const auto at = static_cast<std::size_t>(hit - reinterpret_cast<const char*>(begin)) / sizeof(char16_t);
        if (begin[at] == u'<') {
            return at;
        }
        p = begin + at + 1;
    }
    return std::u16string_view::npos;
}

// The index of the next record start at or after `from`, or npos.
std::size_t FindRecordStart(std::u16string_view text, std::size_t from) {
    for (std::size_t at = NextOpening(text, from); at != std::u16string_view::npos; at = NextOpening(text, at + 1)) {
        if (text.substr(at).starts_with(kLineStart)) {
            return at;
        }
    }
    return std::u16string_view::npos;
}

// For every tag, the position of its first occurrence in a record's stretch,
// as InStr from 1 gives it (0 when absent).
using TagPositions = std::array<std::size_t, kTagCount>;

// A record cut from the page: where its stretch ends (0-based, exclusive)
// and where its tags lie in it.
struct CutRecord {
    std::size_t end = 0;
    TagPositions at{};
};

// Cuts the record that starts at index `start` in one pass over the "<" of
// its stretch, noting each tag's first position on the way. The first
// record of a page runs up to the next record start, or up to its own end
// tag when no start follows; every later one runs through its end tag.
// Nothing when no such end is found.
std::optional<CutRecord> CutRecordAt(std::u16string_view text, std::size_t start, bool firstOfPage) {
    CutRecord record;
    record.at[kSerialOpen] = 1;
    std::size_t ownEnd = std::u16string_view::npos;
    for (std::size_t at = NextOpening(text, start + 1); at != std::u16string_view::npos; at = NextOpening(text, at + 1)) {
        const Tag tag = TagAt(text, at);
        if (tag == kNoTag) {
            continue;
        }
        if (firstOfPage && tag == kSerialOpen) {
            record.end = at;
            return record;
        }
        if (tag == kEnd) {
            if (!firstOfPage) {
                record.end = at + kLineEnd.size();
                return record;
            }
            if (ownEnd == std::u16string_view::npos) {
                ownEnd = at;
            }
            continue;
        }
        if (record.at[tag] == 0) {
            record.at[tag] = at - start + 1;
        }
    }
    if (ownEnd == std::u16string_view::npos) {
        return std::nullopt;
    }
    // A lone first record stops before its end tag: what lies after it is
    // no part of the record.
    record.end = ownEnd;
    for (std::size_t& position : record.at) {
        if (position > ownEnd - start) {
            position = 0;
        }
    }
    return record;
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
    if (text.find(u'&') == std::u16string::npos) {
        return text;  // no entity in it
    }
    text = Replace(text, u"&LT;", u"<");
    text = Replace(text, u"&GT;", u">");
    return Replace(text, u"&AMP;", u"&");
}

// The serial may come wrapped in an HTML comment; only its digits matter.
std::u16string CleanSerial(std::u16string text, bool isAnnouncement) {
    std::erase_if(text, [](char16_t c) { return c == u'<' || c == u'!' || c == u'-' || c == u'>'; });
    if (isAnnouncement) {
        text = Replace(text, u"&AMP;", u"&");
    }
    return text;
}

SpotRecord ReadRecord(std::u16string_view stretch, const TagPositions& at) {
    SpotRecord record;
    record.isAnnouncement = at[kAnnounce] != 0;
    record.dateTime = FieldValue(stretch, at, kDateOpen, 11) + u" " +
                      FieldValue(stretch, at, kTimeOpen, 6);
    if (record.isAnnouncement) {
        record.frequency = kAnnouncementFrequency;
        record.call = kAnnouncementCall;
        record.locationCode = kAnnouncementLocationCode;
        record.locationName = kAnnouncementMarker;
        record.mode = kAnnouncementMode;
        record.remarks = kAnnouncementRemarks;
    } else {
        record.frequency = FieldValue(stretch, at, kFreqOpen, 6);
        record.call = FieldValue(stretch, at, kCallToOpen, 12);
        record.locationCode = FieldValue(stretch, at, kQthOpen, 5);
        record.locationName = FieldValue(stretch, at, kQthNameOpen, 9);
        record.mode = FieldValue(stretch, at, kModeOpen, 6);
        record.remarks = DecodeRemarks(FieldValue(stretch, at, kCommentsOpen, 10));
    }
    record.reporter = FieldValue(stretch, at, kCallFromOpen, 14);
    record.postId = CleanSerial(FieldValue(stretch, at, kSerialOpen, 11), record.isAnnouncement);
    return record;
}

}  // namespace

std::vector<SpotRecord> ParseSpotPage(std::u16string_view text) {
    std::vector<SpotRecord> records;
    bool firstOfPage = true;
    for (std::size_t from = 0; records.size() < kMaxSpotRecords;) {
        const std::size_t start = FindRecordStart(text, from);
        if (start == std::u16string_view::npos) {
            break;
        }
        const std::optional<CutRecord> cut = CutRecordAt(text, start, firstOfPage);
        if (!cut) {
            break;
        }
        records.push_back(ReadRecord(text.substr(start, cut->end - start), cut->at));
        from = cut->end;
        firstOfPage = false;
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
