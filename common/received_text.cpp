/*
 * Builds the ordered list of field requests for a logbook import and picks values out of received
 * remark and Meron texts, with no state kept between calls.
 */
#include "common/received_text.h"

#include "common/text.h"

namespace common {

std::vector<LogbookField> LogbookRequests(int level, bool withRemarkFields) {
    std::vector<LogbookField> requests;
    // Tag 101 depends on the level: it asks for "Port" at level 4 and for "Call" at level 5.
    if (level == 4) {
        requests = {{u"Call", 100}, {u"Port", 101}};
    } else if (level == 5) {
        requests = {{u"Call", 101}};
    } else {
        return requests;
    }
    requests.insert(requests.end(), {{u"Freq", 106}, {u"Mode", 107}, {u"Code", 108}, {u"QTH", 112}});
    if (withRemarkFields) requests.insert(requests.end(), {{u"REM1", 113}, {u"REM2", 114}});
    requests.push_back({u"Dummy", 115});
    return requests;
}

std::optional<std::u16string> RoadsideCodeFromRemark(std::u16string_view remark) {
    std::size_t mark = InStr(remark, u"□");
    if (mark == 0) mark = InStr(remark, u"■");
    if (mark == 0 || remark.size() < 4) return std::nullopt;
    // Positions count from 1: in "□ab123,x" the mark is at 1, the rest from 4 is "123,x", its
    // comma is at 4, and the code is "123".
    const std::u16string rest = Mid(remark, mark + 3);
    const std::size_t comma = InStr(rest, u",");
    if (comma == 0) return std::nullopt;
    return Left(rest, comma - 1);
}

namespace {

std::optional<std::u16string> ValueOfKey(std::u16string_view text, std::u16string_view key) {
    if (InStr(text, key) == 0) return std::nullopt;
    // "Meronfreq7.010" gives "7.010"; a text holding two keys fills both values, each still
    // containing the other key.
    return Replace(text, key, u"");
}

}  // namespace

MeronValues ReadMeronText(std::u16string_view text) {
    return MeronValues{ValueOfKey(text, u"Meronfreq"), ValueOfKey(text, u"MeronCall"), ValueOfKey(text, u"MeronCode"),
                       ValueOfKey(text, u"MeronMode")};
}

}  // namespace common
