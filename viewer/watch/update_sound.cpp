#include "viewer/watch/update_sound.h"

#include "viewer/watch/alert_settings.h"
#include "viewer/watch/sound_file_dialog.h"

namespace viewer {

using namespace watch_keys;

UpdateSound::UpdateSound(MenuItems items, platform::Form& mainWindow, common::SettingsStore& settings,
                         SoundPlayer& sound, platform::Dialogs& dialogs, std::u16string programFolder)
    : items_(items),
      mainWindow_(mainWindow),
      settings_(settings),
      sound_(sound),
      dialogs_(dialogs),
      folder_(std::move(programFolder)) {
    items_.beepoff.onClick = [this] { Choose(false); };
    items_.sndon.onClick = [this] { Choose(true); };
    items_.setSound5.onClick = [this] { setSound5_Click(); };
    items_.Sound_Test5.onClick = [this] { sound_.PlayFile(file_); };
    items_.Sound_TestStop.onClick = [this] { sound_.CloseFile(); };
}

void UpdateSound::ReadSettings() {
    on_ = settings_.ReadSetting(kWwwBeep, kWwwBeepon) == u"2";
    items_.sndon.SetChecked(on_);
    items_.beepoff.SetChecked(!on_);
    file_ = SettingOr(settings_, kWavPos, kUpdateSoundFile, u"");
}

bool UpdateSound::PlayOnNewSpots(bool hitWindowOpen) {
    if (!on_ || hitWindowOpen) return false;
    sound_.PlayFile(file_);
    return true;
}

void UpdateSound::Choose(bool on) {
    on_ = on;
    items_.sndon.SetChecked(on);
    items_.beepoff.SetChecked(!on);
    settings_.WriteSetting(kWwwBeep, kWwwBeepon, on ? u"2" : u"0");
}

void UpdateSound::setSound5_Click() {
    const std::u16string current = SettingOr(settings_, kWavPos, kUpdateSoundFile, folder_);
    file_ = ChooseSoundFile(dialogs_, SoundFileRequest(current, folder_, false, &mainWindow_));
    settings_.WriteSetting(kWavPos, kUpdateSoundFile, file_);
}

}  // namespace viewer
