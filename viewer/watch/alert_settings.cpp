/*
 * Converts the alert settings between the settings store and an AlertSettings value. Reading turns
 * flags and mode texts into typed fields, with a default for whatever is missing; writing turns
 * them back, so the two mode functions must agree on their texts.
 */
#include "viewer/watch/alert_settings.h"

namespace viewer {

using namespace watch_keys;

AlertMode AlertModeFromText(std::u16string_view text) {
    // The match is exact, so "mail" or an empty text gives Off.
    if (text == u"Mail") return AlertMode::Mail;
    if (text == u"Sound") return AlertMode::Sound;
    return AlertMode::Off;
}

std::u16string_view AlertModeText(AlertMode mode) {
    switch (mode) {
    case AlertMode::Mail: return u"Mail";
    case AlertMode::Sound: return u"Sound";
    case AlertMode::Off: break;
    }
    return u"off";
}

std::u16string SettingOr(const common::SettingsStore& settings, std::u16string_view section,
                         std::u16string_view key, std::u16string_view fallback) {
    // ReadSetting answers a missing key with the section name, so that answer is swapped for the
    // fallback.
    std::u16string value = settings.ReadSetting(section, key);
    return value == section ? std::u16string(fallback) : value;
}

AlertSettings ReadAlertSettings(const common::SettingsStore& settings) {
    AlertSettings alert;
    // A missing key needs no fallback here: the section name that comes back is not "1", so the
    // flag is false.
    alert.listMode = settings.ReadSetting(kMailConfig, kListChk) == u"1";
    alert.mode = AlertModeFromText(SettingOr(settings, kMailConfig, kChkout, u"off"));
    alert.soundOnce = settings.ReadSetting(kMailConfig, kSoundloop) == u"1";
    alert.hitSoundFile = SettingOr(settings, kWavPos, kSpecialSound, u"");
    alert.cdSound = settings.ReadSetting(kWavPos, kCdSound) == u"1";
    alert.cdTrack = SettingOr(settings, kWavPos, kCdTrack, u"1");
    if (alert.cdTrack.empty()) alert.cdTrack = u"1";
    return alert;
}

void WriteAlertSettings(common::SettingsStore& settings, const AlertSettings& alert) {
    settings.WriteSetting(kMailConfig, kListChk, alert.listMode ? u"1" : u"0");
    settings.WriteSetting(kMailConfig, kChkout, AlertModeText(alert.mode));
    settings.WriteSetting(kMailConfig, kSoundloop, alert.soundOnce ? u"1" : u"0");
    settings.WriteSetting(kWavPos, kCdTrack, alert.cdTrack);
    settings.WriteSetting(kWavPos, kCdSound, alert.cdSound ? u"1" : u"0");
}

}  // namespace viewer
