/*
 * Connects the menu items for the update sound to the settings and the player. A choice goes both
 * into the shared list settings, where the running program reads it, and into the settings store,
 * which keeps it. The test item plays whatever file the list settings name at the moment of the
 * click.
 */
#include "viewer/watch/update_sound.h"

#include "viewer/settings_keys.h"
#include "viewer/watch/sound_file_dialog.h"

namespace viewer {

using namespace keys;

UpdateSound::UpdateSound(MenuItems items, platform::Form& mainWindow, LastNSettings& list,
                         common::SettingsStore& settings, SoundPlayer& sound, platform::Dialogs& dialogs,
                         std::u16string programFolder)
    : items_(items),
      mainWindow_(mainWindow),
      list_(list),
      settings_(settings),
      sound_(sound),
      dialogs_(dialogs),
      folder_(std::move(programFolder)) {
    // The handlers capture this object, so it must stay alive, at the same address, as long as the
    // items can be clicked.
    items_.beepoff.onClick = [this] { Choose(false); };
    items_.sndon.onClick = [this] { Choose(true); };
    items_.setSound5.onClick = [this] { setSound5_Click(); };
    items_.Sound_Test5.onClick = [this] { sound_.PlayFile(list_.updateSoundFile); };
    items_.Sound_TestStop.onClick = [this] { sound_.CloseFile(); };
}

void UpdateSound::Choose(bool on) {
    // The setting is text, "2" for on and "0" for off, and the two check marks are kept opposite.
    list_.updateSound = on ? u"2" : u"0";
    items_.sndon.SetChecked(on);
    items_.beepoff.SetChecked(!on);
    settings_.WriteSetting(kWWWBeep, kWWWBeepon, list_.updateSound);
}

void UpdateSound::setSound5_Click() {
    // Nothing stored yet: the dialog starts from the viewer's folder.
    const std::u16string current = settings_.ReadStored(kWAVPOS, kWAVFPOS5).value_or(folder_);
    list_.updateSoundFile = ChooseSoundFile(dialogs_, SoundFileRequest(current, folder_, false, &mainWindow_));
    settings_.WriteSetting(kWAVPOS, kWAVFPOS5, list_.updateSoundFile);
}

}  // namespace viewer
