#pragma once

// What the Last-N list and the page refresh step need from the rest of the
// viewer, each a required collaborator of their constructors. ViewerApp
// passes the real ones; a test passes its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/feed/spot_record.h"

namespace viewer {

struct PageReport;

// The main window around the list.
class LastNWindow {
public:
    virtual ~LastNWindow() = default;
    // The main window's layout pass (browser, grid width, frame).
    virtual void LayoutMainWindow() = 0;
    // Sizes the browser as the layout pass does (a step of the grid's set-up).
    virtual void SizeBrowser() = 0;
    // The browser reloads the page it shows.
    virtual void ReloadPage() = 0;
    // A change of N: the list is refreshed again from the last completed
    // cluster page, which the page refresh step keeps.
    virtual void RefreshFromLastPage() = 0;
};

// What the refresh step needs of the sound player (viewer/watch/sound_player.h).
class FilePlayer {
public:
    virtual ~FilePlayer() = default;
    // Plays a sound file (the update sound), replacing what plays.
    virtual void PlayFile(std::u16string_view path) = 0;
};

// The update sound's setting, which its menu items own (viewer/watch/update_sound.h).
class UpdateSoundChoice {
public:
    virtual ~UpdateSoundChoice() = default;
    // The file a refresh with new spots plays; nothing while the sound is off.
    virtual std::optional<std::u16string> UpdateSoundFile() const = 0;
};

// The watch over new spots.
class SpotWatch {
public:
    virtual ~SpotWatch() = default;
    // Runs over the new spots of one refresh, newest first.
    virtual void RunWatch(const std::vector<SpotRecord>& batch) = 0;
    // Whether the watch-hit window is open; the update sound waits for it.
    virtual bool HitWindowOpen() const = 0;
};

// The roadside-station data.
class RoadsideLookup {
public:
    virtual ~RoadsideLookup() = default;
    // Whether the data file is set and exists now; without it a station's
    // name stays as the code field holds it.
    virtual bool DataFileExists() const = 0;
    // A station's name to its location code (empty when none).
    virtual std::u16string LocationCodeOf(const std::u16string& name) = 0;
};

// The feed-health panel (viewer/feed/feed_health.h), told of every completed page.
class PageHealth {
public:
    virtual ~PageHealth() = default;
    virtual void PageCompleted(const PageReport& page) = 0;
};

}  // namespace viewer
