#pragma once

#include <optional>
#include <string>

#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "viewer/feed/last_n_collaborators.h"
#include "viewer/watch/sound_player.h"

namespace viewer {

// The update sound's setting, read at start-up and changed by its menu items.
struct UpdateSoundSettings {
    std::u16string updateSound = u"0";  // WWWBeepon: "2" plays the update sound
    std::u16string updateSoundFile;     // WAVFPOS5

    static UpdateSoundSettings Load(const common::SettingsStore& settings);
};

// The update sound's menu items of the main window: the pair "鳴らさない" /
// "鳴らす(サウンド）" (WWWBeepon "0" / "2"), the choice of the sound file
// (WAVFPOS5) and the test and stop items. The page refresh step plays the
// sound at each refresh with new spots and asks this module, which owns the
// setting, what to play. The main window owns the items; this module sets
// their handlers and their ticks.
class UpdateSound final : public UpdateSoundChoice {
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

    // Start-up: the setting as stored, and the pair ticked to match.
    void ReadSettings();

    std::optional<std::u16string> UpdateSoundFile() const override;
    const UpdateSoundSettings& Settings() const { return setting_; }

private:
    void Choose(bool on);
    void setSound5_Click();

    MenuItems items_;
    platform::Form& mainWindow_;
    UpdateSoundSettings setting_;
    common::SettingsStore& settings_;
    SoundPlayer& sound_;
    platform::Dialogs& dialogs_;
    std::u16string folder_;
};

}  // namespace viewer
