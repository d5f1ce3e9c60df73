#pragma once

#include <string>

#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/watch/sound_player.h"

namespace viewer {

// The update sound's menu items of the main window: the pair "鳴らさない" /
// "鳴らす(サウンド）" (WWWBeepon "0" / "2"), the choice of the sound file
// (WAVFPOS5) and the test and stop items. The Last-N list plays the sound at
// each refresh with new spots; these items change what it plays. The main
// window owns the items; this module sets their handlers.
class UpdateSound {
public:
    struct MenuItems {
        platform::MenuItem& beepoff;
        platform::MenuItem& sndon;
        platform::MenuItem& setSound5;
        platform::MenuItem& Sound_Test5;
        platform::MenuItem& Sound_TestStop;
    };
    UpdateSound(MenuItems items, platform::Form& mainWindow, LastNSettings& list, common::SettingsStore& settings,
                SoundPlayer& sound, platform::Dialogs& dialogs, std::u16string programFolder);

private:
    void Choose(bool on);
    void setSound5_Click();

    MenuItems items_;
    platform::Form& mainWindow_;
    LastNSettings& list_;
    common::SettingsStore& settings_;
    SoundPlayer& sound_;
    platform::Dialogs& dialogs_;
    std::u16string folder_;
};

}  // namespace viewer
