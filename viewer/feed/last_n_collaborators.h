#pragma once

// What the Last-N list needs from the rest of the viewer, each a required
// collaborator of its constructor. ViewerApp passes the real ones; a test
// passes its own.

#include <string>
#include <string_view>
#include <vector>

namespace viewer {

struct NewSpot;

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
    // The upper-cased text of the last completed cluster page, which a
    // change of N rebuilds the list from.
    virtual std::u16string LastPageText() const = 0;
};

// What the list needs of the sound player (viewer/watch/sound_player.h).
class FilePlayer {
public:
    virtual ~FilePlayer() = default;
    // Plays a sound file (the update sound), replacing what plays.
    virtual void PlayFile(std::u16string_view path) = 0;
};

// The watch over new spots.
class SpotWatch {
public:
    virtual ~SpotWatch() = default;
    // Runs over the new spots of one refresh, newest first.
    virtual void RunWatch(const std::vector<NewSpot>& batch) = 0;
    // Whether the watch-hit window is open; the update sound waits for it.
    virtual bool HitWindowOpen() const = 0;
};

// The roadside-station data.
class RoadsideLookup {
public:
    virtual ~RoadsideLookup() = default;
    // Whether the data file is set and exists now; without it a station's
    // name stays as the code cell shows it.
    virtual bool DataFileExists() const = 0;
    // A station's name to its location code (empty when none).
    virtual std::u16string LocationCodeOf(const std::u16string& name) = 0;
};

}  // namespace viewer
