/*
 * Keeps the update sound's setting in step between memory, the settings store and the menu ticks.
 * ReadSettings has to run first, since until then setting_ holds its defaults, silence and no
 * file. After that a menu choice changes setting_ and is stored at once, and UpdateSoundFile
 * answers from memory.
 */
#include "viewer/watch/update_sound.h"

#include "viewer/settings_keys.h"
#include "viewer/watch/sound_file_dialog.h"

namespace viewer {

using namespace keys;

UpdateSoundSettings UpdateSoundSettings::Load(const common::SettingsStore& settings) {
    UpdateSoundSettings loaded;
    // Any other value than "2" is silence.
    loaded.updateSound = settings.ReadSetting(kWWWBeep, kWWWBeepon) == u"2" ? u"2" : u"0";
    loaded.updateSoundFile = settings.ReadStored(kWAVPOS, kWAVFPOS5).value_or(u"");
    return loaded;
}

UpdateSound::UpdateSound(MenuItems items, platform::Form& mainWindow, common::SettingsStore& settings,
                         SoundPlayer& sound, platform::Dialogs& dialogs, std::u16string programFolder)
    : items_(items),
      mainWindow_(mainWindow),
      settings_(settings),
      sound_(sound),
      dialogs_(dialogs),
      folder_(std::move(programFolder)) {
    // The handlers capture this, so the object must stay in place while the menu can be clicked.
    items_.beepoff.onClick = [this] { Choose(false); };
    items_.sndon.onClick = [this] { Choose(true); };
    items_.setSound5.onClick = [this] { setSound5_Click(); };
    // Plays even when the update sound is off, and reads the name at the click, so a new choice is
    // heard.
    items_.Sound_Test5.onClick = [this] { sound_.PlayFile(setting_.updateSoundFile); };
    // The player is shared, so this also ends a hit sound.
    items_.Sound_TestStop.onClick = [this] { sound_.CloseFile(); };
}

void UpdateSound::ReadSettings() {
    setting_ = UpdateSoundSettings::Load(settings_);
    items_.sndon.SetChecked(setting_.updateSound == u"2");
    items_.beepoff.SetChecked(setting_.updateSound != u"2");
}

std::optional<std::u16string> UpdateSound::UpdateSoundFile() const {
    // No value means silence. An empty string means switched on without a file, for which PlayFile
    // shows kNoSoundFile.
    if (setting_.updateSound != u"2") return std::nullopt;
    return setting_.updateSoundFile;
}

void UpdateSound::Choose(bool on) {
    setting_.updateSound = on ? u"2" : u"0";
    items_.sndon.SetChecked(on);
    items_.beepoff.SetChecked(!on);
    settings_.WriteSetting(kWWWBeep, kWWWBeepon, setting_.updateSound);
}

void UpdateSound::setSound5_Click() {
    // Nothing stored yet: the dialog starts from the viewer's folder.
    const std::u16string current = settings_.ReadStored(kWAVPOS, kWAVFPOS5).value_or(folder_);
    // Choosing a file does not switch the sound on.
    setting_.updateSoundFile = ChooseSoundFile(dialogs_, SoundFileRequest(current, folder_, false, &mainWindow_));
    settings_.WriteSetting(kWAVPOS, kWAVFPOS5, setting_.updateSoundFile);
}

}  // namespace viewer
