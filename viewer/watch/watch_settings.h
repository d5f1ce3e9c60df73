#pragma once

// The watch's, the alert delivery's and the sound player's settings, read at
// start-up (the watch settings dialog writes them).

#include <string>
#include <string_view>

#include "common/settings_store.h"

namespace viewer {

// How a watch hit is announced (Chkout).
enum class AlertMode { Off, Mail, Sound };

// The stored text of each mode; anything else reads as Off.
AlertMode AlertModeFromText(std::u16string_view text);
std::u16string_view AlertModeText(AlertMode mode);

struct WatchSettings {
    std::u16string hitSoundFile;   // SpecialSound
    int listChk = 0;               // 1: list mode of the watch
    int soundLoop = 0;             // 1: the hit sound is not repeated
    AlertMode alertMode = AlertMode::Off;
    std::u16string cdTrack = u"1";
    bool cdSound = false;

    static WatchSettings Load(const common::SettingsStore& settings);
    void Save(common::SettingsStore& settings) const;
};

}  // namespace viewer
