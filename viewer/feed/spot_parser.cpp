#include "viewer/feed/spot_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/text.h"

namespace viewer {
namespace {

using common::InStr;
using common::InStrRev;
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

// Whether a tag may start with "<" and this character: every tag's second
// character is "/" or a letter from A to T. Most of the page's own markup
// ("<WBR>", "<SPAN", ...) is passed over by this alone.
constexpr bool MayFollowOpening(char16_t c) {
    return c == u'/' || (c >= u'A' && c <= u'T');
}
static_assert([] {
    for (const std::u16string_view tag : kTagTexts) {
        if (tag[0] != u'<' || !MayFollowOpening(tag[1])) {
            return false;
        }
    }
    return true;
}());

// The next "<" at or after index `from` (0-based) that a tag may start at
// (see MayFollowOpening), or npos. These lie a few dozen characters apart,
// so a search is short and its start-up cost is what counts: sixteen
// characters are tested at once, in line, where a library search would be a
// call with its own set-up for every "<".
inline std::size_t NextOpening(std::u16string_view text, std::size_t from) {
    const char16_t* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = std::min(from, size);
#if defined(__SSE2__)
    const auto load = [data](std::size_t i) {
        return _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(data + i)));
    };
    const __m128i opening = _mm_set1_epi16(static_cast<short>(u'<'));
    const __m128i slash = _mm_set1_epi16(static_cast<short>(u'/'));
    const __m128i letterA = _mm_set1_epi16(static_cast<short>(u'A'));
    const __m128i lettersAfterA = _mm_set1_epi16(static_cast<short>(u'T' - u'A'));
    const __m128i zero = _mm_setzero_si128();
    // 0xFFFF in each lane where a "<" is followed by a character a tag may
    // follow it with.
    const auto candidates = [&](std::size_t i) {
        const __m128i next = load(i + 1);
        // Unsigned: (next - 'A') saturated down by ('T' - 'A') is 0 only for A to T.
        const __m128i letter =
            _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(next, letterA), lettersAfterA), zero);
        return _mm_and_si128(_mm_cmpeq_epi16(load(i), opening),
                             _mm_or_si128(letter, _mm_cmpeq_epi16(next, slash)));
    };
    // Sixteen characters and the one after them must lie in the text.
    for (; size - at > 16; at += 16) {
        // One byte per character.
        const auto hits = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_packs_epi16(candidates(at), candidates(at + 8))));
        if (hits != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(hits));
        }
    }
#endif
    for (; at + 1 < size; ++at) {
        if (data[at] == u'<' && MayFollowOpening(data[at + 1])) {
            return at;
        }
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
// noticed: the value then starts at `offset` itself. A view into the
// record, as Mid would copy it.
std::u16string_view FieldValue(std::u16string_view stretch, const TagPositions& at, Tag open,
                               std::size_t offset) {
    const std::size_t a = at[open] + offset;
    const std::size_t b = at[open + 1];
    if (b <= a || a > stretch.size()) {
        return {};
    }
    return stretch.substr(a - 1, b - a);
}

// Remarks carry HTML entities: "&LT;", "&GT;" and "&AMP;" each become their
// character, in one pass. An entity's text holds no other entity's start, and
// a decoded character starts none, so an encoded ampersand followed by "LT;"
// stays as the text "&LT;".
std::u16string DecodeRemarks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t from = 0;;) {
        const std::size_t amp = text.find(u'&', from);
        out.append(text.substr(from, amp - from));
        if (amp == std::u16string_view::npos) {
            return out;
        }
        const std::u16string_view rest = text.substr(amp);
        if (rest.starts_with(u"&LT;")) {
            out += u'<';
            from = amp + 4;
        } else if (rest.starts_with(u"&GT;")) {
            out += u'>';
            from = amp + 4;
        } else if (rest.starts_with(u"&AMP;")) {
            out += u'&';
            from = amp + 5;
        } else {
            out += u'&';
            from = amp + 1;
        }
    }
}

// The serial may come wrapped in an HTML comment; only its digits matter.
std::u16string CleanSerial(std::u16string_view text, bool isAnnouncement) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c != u'<' && c != u'!' && c != u'-' && c != u'>') {
            out += c;
        }
    }
    if (isAnnouncement && out.find(u'&') != std::u16string::npos) {
        out = Replace(out, u"&AMP;", u"&");
    }
    return out;
}

SpotRecord ReadRecord(std::u16string_view stretch, const TagPositions& at) {
    SpotRecord record;
    record.isAnnouncement = at[kAnnounce] != 0;
    const std::u16string_view date = FieldValue(stretch, at, kDateOpen, 11);
    const std::u16string_view time = FieldValue(stretch, at, kTimeOpen, 6);
    record.dateTime.reserve(date.size() + 1 + time.size());
    record.dateTime.append(date).append(1, u' ').append(time);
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
    records.reserve(kMaxSpotRecords);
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
