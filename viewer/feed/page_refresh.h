#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"
#include "viewer/feed/last_n_collaborators.h"
#include "viewer/feed/spot_record.h"

namespace viewer {

class Announcements;
class LastNGrid;

// The one step a completed page goes through: the main window hands it the
// page once; it parses a cluster list page once into spot records and hands
// them on, in this order, to the feed-health panel, the announcements, the
// Last-N grid (which only shows them), the update sound and the watch.
// ViewerApp builds and owns it.
class PageRefresh {
public:
    struct Collaborators {
        LastNGrid& grid;
        Announcements& announcements;
        SpotWatch& watch;
        FilePlayer& sound;
        UpdateSoundChoice& updateSound;
        RoadsideLookup& roadside;
        PageHealth& health;
        platform::Shell& shell;
    };
    explicit PageRefresh(Collaborators collaborators);

    // A page completed that is no cluster list page: only the feed's health hears of it.
    void OtherPageCompleted();
    // A cluster list page completed, with its body as the browser delivered
    // it (no document: empty) and the engine's refresh directive. False when
    // the page says "NOT FOUND": the list then stays as it was.
    bool ClusterPageCompleted(std::u16string_view body, const std::optional<std::u16string>& refreshDirective);
    // A change of N: the last cluster page's records once more, with the
    // announcement checks, the new spots and the watch as at its completion.
    void RefreshFromLastPage();

    // The records of the last completed cluster page.
    const std::vector<SpotRecord>& LastPage() const { return lastPage_; }
    // The new spots of the last refresh that had any, as the watch got them.
    const std::vector<SpotRecord>& LastBatch() const { return lastBatch_; }

private:
    void Refresh();
    // The new rows as the watch takes them: a roadside station's name in the
    // code field becomes its location code when the data file exists.
    std::vector<SpotRecord> WatchBatch(std::vector<SpotRecord> newSpots) const;

    LastNGrid& grid_;
    Announcements& announcements_;
    SpotWatch& watch_;
    FilePlayer& sound_;
    UpdateSoundChoice& updateSound_;
    RoadsideLookup& roadside_;
    PageHealth& health_;
    platform::Shell& shell_;
    std::vector<SpotRecord> lastPage_;
    std::vector<SpotRecord> lastBatch_;
};

}  // namespace viewer
