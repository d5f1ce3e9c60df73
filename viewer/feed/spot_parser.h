#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/feed/spot_record.h"

namespace viewer {

// The most records a page gives; the rest of the page is never read.
inline constexpr std::size_t kMaxSpotRecords = 25;

// Cuts the upper-cased body text of a cluster list page into at most 25 spot
// records in page order. Any text is accepted; a malformed page just gives
// fewer or emptier records.
std::vector<SpotRecord> ParseSpotPage(std::u16string_view upperPageText);

// Takes the raw text of the page's first announcement record (the page as the
// browser delivered it, not upper-cased) into `announcementText`. A page
// without an announcement leaves the kept text as it was.
void CaptureAnnouncement(std::u16string_view pageText, std::u16string& announcementText);

}  // namespace viewer
