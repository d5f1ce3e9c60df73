#pragma once

#include <string>

namespace viewer {

// One spot of a cluster list page, every field as text the way the site wrote
// it (upper-cased with the page). The grid trims blanks when it shows them.
struct SpotRecord {
    std::u16string DateTime;      // date without its first five characters, a blank, the time
    std::u16string Freq;          // kHz as the site writes it
    std::u16string CallSignTo;    // the station heard
    std::u16string Qth;           // location code
    std::u16string QthName;       // location name
    std::u16string Mode;
    std::u16string Comments;      // remarks, entities decoded
    std::u16string CallSignFrom;  // the reporting station
    std::u16string PostId;        // the site's serial
    bool IsAnnouncement = false;  // an administrator's message, not a spot

    bool operator==(const SpotRecord&) const = default;
};

}  // namespace viewer
