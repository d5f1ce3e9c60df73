#pragma once

#include <string>
#include <string_view>

#include "common/settings_store.h"

namespace viewer {

// The watch's and the alerts' sections and keys in Zelk.INI.
namespace watch_keys {
inline constexpr std::u16string_view kMailConfig = u"MailConfig";
inline constexpr std::u16string_view kListChk = u"ListChk";
inline constexpr std::u16string_view kChkout = u"Chkout";
inline constexpr std::u16string_view kSoundloop = u"Soundloop";
inline constexpr std::u16string_view kWavPos = u"WAVPOS";
inline constexpr std::u16string_view kSpecialSound = u"SpecialSound";
inline constexpr std::u16string_view kCdSound = u"CDSound";
inline constexpr std::u16string_view kCdTrack = u"CDTrack";
inline constexpr std::u16string_view kUpdateSoundFile = u"WAVFPOS5";
inline constexpr std::u16string_view kWwwBeep = u"WWWBeep";
inline constexpr std::u16string_view kWwwBeepon = u"WWWBeepon";
inline constexpr std::u16string_view kWwwPos = u"WWWPOS";
inline constexpr std::u16string_view kMsgPosTop = u"MsgPOSTop";
inline constexpr std::u16string_view kMsgPosLeft = u"MsgPOSLeft";
}  // namespace watch_keys

// How a hit is announced (Chkout "Mail", "Sound", anything else off).
enum class AlertMode { Mail, Sound, Off };
AlertMode AlertModeFromText(std::u16string_view text);
std::u16string_view AlertModeText(AlertMode mode);

// The watch and alert settings, read at start-up and changed by the watch
// settings dialog, which takes effect at once.
struct AlertSettings {
    bool listMode = false;            // ListChk "1": the watch list instead of the single condition
    AlertMode mode = AlertMode::Off;  // Chkout
    bool soundOnce = false;           // Soundloop "1": the hit sound is not repeated
    std::u16string hitSoundFile;      // SpecialSound
    bool cdSound = false;             // CDSound "1": a CD track instead of the hit sound file
    std::u16string cdTrack = u"1";    // CDTrack ("1" when missing or empty)
};

AlertSettings ReadAlertSettings(const common::SettingsStore& settings);
// What the dialog writes as it closes (the hit sound file is written when chosen).
void WriteAlertSettings(common::SettingsStore& settings, const AlertSettings& alert);

// A stored value, or `fallback` when the key is missing.
std::u16string SettingOr(const common::SettingsStore& settings, std::u16string_view section,
                         std::u16string_view key, std::u16string_view fallback);

}  // namespace viewer
