#pragma once

#include <string>
#include <string_view>

namespace viewer {

// One spot of a cluster list page, from the page's parse to the logbook: the
// Last-N grid shows these fields, the watch matches them, the transfer, the
// award-progress link and the radio take them. The parser gives the fields
// as the site wrote them (upper-cased with the page); the grid keeps them
// trimmed, as it shows them.
struct SpotRecord {
    std::u16string dateTime;      // the date without its first five characters, a blank, the time
    std::u16string frequency;     // kHz as the site writes it ("7,025.0")
    std::u16string call;          // the station heard
    std::u16string locationCode;  // JCC/JCG code, or a roadside station's name
    std::u16string locationName;  // the place
    std::u16string mode;
    std::u16string remarks;       // entities decoded
    std::u16string reporter;      // the reporting station
    std::u16string postId;        // the site's serial
    bool isAnnouncement = false;  // an administrator's message, not a spot

    bool operator==(const SpotRecord&) const = default;
};

// The texts an announcement row shows in place of spot fields, so the row can
// be told apart in the grid (blanks included; the grid trims them). The
// location name is the marker by which an announcement's row is known.
inline constexpr std::u16string_view kAnnouncementFrequency = u"  >>>   ";
inline constexpr std::u16string_view kAnnouncementCall = u"  QTC ! ";
inline constexpr std::u16string_view kAnnouncementLocationCode = u"  >>>  ";
inline constexpr std::u16string_view kAnnouncementMarker = u"管理者よりのQTCです";
inline constexpr std::u16string_view kAnnouncementMode = u" >> ";
inline constexpr std::u16string_view kAnnouncementRemarks = u"Click Here!";

}  // namespace viewer
