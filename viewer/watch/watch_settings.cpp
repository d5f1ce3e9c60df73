/*
 * Converts the watch settings between stored text and a WatchSettings value. Load falls back to a
 * default for each missing entry, and Save writes text that Load reads back to the same modes and
 * flags.
 */
#include "viewer/watch/watch_settings.h"

#include "common/text.h"
#include "viewer/settings_keys.h"

namespace viewer {

// The match is exact and case-sensitive, so "mail" gives Off; "off" itself needs no test because
// it falls through.
AlertMode AlertModeFromText(std::u16string_view text) {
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
    // Outside the switch so that a value beyond the three enumerators also yields "off".
    return u"off";
}

WatchSettings WatchSettings::Load(const common::SettingsStore& settings) {
    using namespace keys;
    WatchSettings watch;
    watch.hitSoundFile = settings.ReadStored(kWAVPOS, kSpecialSound).value_or(u"");
    // Without a stored integer the member keeps its initializer, 0.
    if (const auto value = common::StoredInteger(settings.ReadStored(kMailConfig, kListChk))) watch.listChk = *value;
    if (const auto value = common::StoredInteger(settings.ReadStored(kMailConfig, kSoundloop))) watch.soundLoop = *value;
    watch.alertMode = AlertModeFromText(settings.ReadStored(kMailConfig, kChkout).value_or(u"off"));
    watch.cdTrack = settings.ReadStored(kWAVPOS, kCDTrack).value_or(u"1");
    // value_or covers only a missing entry; a stored but empty track needs this second check.
    if (watch.cdTrack.empty()) watch.cdTrack = u"1";
    watch.cdSound = settings.ReadSetting(kWAVPOS, kCDSound) == u"1";
    return watch;
}

// hitSoundFile is not written, so a changed path in this object does not reach the store.
void WatchSettings::Save(common::SettingsStore& settings) const {
    using namespace keys;
    settings.WriteSetting(kMailConfig, kListChk, common::ToText(listChk));
    settings.WriteSetting(kMailConfig, kChkout, AlertModeText(alertMode));
    settings.WriteSetting(kMailConfig, kSoundloop, common::ToText(soundLoop));
    settings.WriteSetting(kWAVPOS, kCDTrack, cdTrack);
    settings.WriteSetting(kWAVPOS, kCDSound, cdSound ? u"1" : u"0");
}

}  // namespace viewer
