/*
 * Turns a completed cluster page into stored records and runs them through the announcement
 * checks, the grid, the update sound and the watch. The parsed records stay in memory, so a change
 * of N repeats that run without the browser, and the sound and the watch follow only when the grid
 * reports new rows.
 */
#include "viewer/feed/page_refresh.h"

#include "common/cp932.h"
#include "common/text.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/spot_parser.h"

namespace viewer {

PageRefresh::PageRefresh(Collaborators c)
    : grid_(c.grid),
      announcements_(c.announcements),
      watch_(c.watch),
      sound_(c.sound),
      updateSound_(c.updateSound),
      roadside_(c.roadside),
      health_(c.health),
      shell_(c.shell) {}

void PageRefresh::OtherPageCompleted() { health_.PageCompleted(PageReport{}); }

bool PageRefresh::ClusterPageCompleted(std::u16string_view body, const std::optional<std::u16string>& refreshDirective) {
    // The parser matches its upper-case tags exactly, so a "<freq>" left in lower case would not
    // be found.
    const std::u16string upperPage = common::UCase(body);
    // A page that says "NOT FOUND" is still the last page a change of N refreshes from.
    lastPage_ = ParseSpotPage(upperPage);
    health_.PageCompleted(ListPageReport(upperPage, lastPage_, refreshDirective));
    if (common::InStr(upperPage, u"NOT FOUND") > 0) return false;
    announcements_.CaptureAnnouncement(body);
    Refresh();
    return true;
}

void PageRefresh::RefreshFromLastPage() { Refresh(); }

void PageRefresh::Refresh() {
    // Covers the whole page, so a record still listed is checked again at each refresh.
    for (const SpotRecord& record : lastPage_) {
        if (record.isAnnouncement) announcements_.CheckAnnouncement(record);
    }
    std::vector<SpotRecord> newSpots = grid_.ShowPage(lastPage_);
    // The previous batch stays in place here.
    if (newSpots.empty()) return;
    // The grid has its own records, so its rows still show the station name.
    lastBatch_ = WatchBatch(std::move(newSpots));
    if (const std::optional<std::u16string> file = updateSound_.UpdateSoundFile(); file && !watch_.HitWindowOpen()) {
        sound_.PlayFile(*file);
        shell_.DoEvents();
    }
    watch_.RunWatch(lastBatch_);
}

std::vector<SpotRecord> PageRefresh::WatchBatch(std::vector<SpotRecord> newSpots) const {
    // The data file is looked for once per batch, and only when a code
    // field holds a station name (a double-byte text).
    std::optional<bool> roadsideData;
    for (SpotRecord& spot : newSpots) {
        // The empty test must come first, as front() needs at least one character.
        if (spot.locationCode.empty() || !common::IsDoubleByteChar(spot.locationCode.front())) continue;
        // With three station names the first fills this and the other two reuse it, even when it
        // is false.
        if (!roadsideData) roadsideData = roadside_.DataFileExists();
        if (*roadsideData) spot.locationCode = roadside_.LocationCodeOf(spot.locationCode);
    }
    return newSpots;
}

}  // namespace viewer
