#pragma once

#include <string>

#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "viewer/watch/sound_player.h"

namespace viewer {

// The update sound of the main window: the pair "鳴らさない" / "鳴らす(サウンド）"
// (WWWBeepon "0" / "2"), the sound file (WAVFPOS5) and the test and stop
// items. The main window owns the menu items; this module sets their
// handlers.
class UpdateSound {
public:
    struct MenuItems {
        platform::MenuItem& beepoff;
        platform::MenuItem& sndon;
        platform::MenuItem& setSound5;
        platform::MenuItem& Sound_Test5;
        platform::MenuItem& Sound_TestStop;
    };
    UpdateSound(MenuItems items, platform::Form& mainWindow, common::SettingsStore& settings, SoundPlayer& sound,
                platform::Dialogs& dialogs, std::u16string programFolder);

    // Start-up: WWWBeepon ticks its item ("2" on, anything else off); the file.
    void ReadSettings();
    // A refresh brought new spots: the sound plays unless it is off or the
    // hit window is open. True when it was started.
    bool PlayOnNewSpots(bool hitWindowOpen);

    bool On() const { return on_; }
    const std::u16string& File() const { return file_; }

private:
    void Choose(bool on);
    void setSound5_Click();

    MenuItems items_;
    platform::Form& mainWindow_;
    common::SettingsStore& settings_;
    SoundPlayer& sound_;
    platform::Dialogs& dialogs_;
    std::u16string folder_;
    bool on_ = false;
    std::u16string file_;
};

}  // namespace viewer
