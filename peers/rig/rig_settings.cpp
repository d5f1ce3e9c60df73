/*
 * Moves the rig settings between the store's texts and a RigSettings, whose initial values serve
 * as the defaults. Reading checks and repairs each value by itself, so a bad port does not cost
 * the stored host.
 */
#include "peers/rig/rig_settings.h"

#include "common/text.h"

namespace peers::rig {

std::optional<int> PortOf(std::u16string_view text) {
    const std::u16string trimmed = common::Trim(text);
    // Digits only: no sign, point or exponent in a port number.
    if (trimmed.empty() || trimmed.size() > 5) return std::nullopt;
    for (char16_t c : trimmed) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    const long long port = common::ToInteger(trimmed).value_or(0);
    // Five digits can still be too many: "99999" passes the checks above and is refused here, as
    // is "0". Leading zeros are accepted, so "00080" gives 80.
    if (port < 1 || port > 65535) return std::nullopt;
    return static_cast<int>(port);
}

RigSettings ReadRigSettings(const common::SettingsStore& store) {
    RigSettings settings;
    // Only an exact "1" switches the radio on, whereas the mode below is switched off only by an
    // exact "0"; a missing value thus means off here and on there.
    settings.enabled = store.ReadStored(kRigSection, kRigOn) == u"1";
    const std::u16string host = common::Trim(store.ReadStored(kRigSection, kRigHost).value_or(u""));
    if (!host.empty()) settings.endpoint.host = host;
    if (const std::optional<std::u16string> port = store.ReadStored(kRigSection, kRigPort)) {
        settings.endpoint.port = PortOf(*port).value_or(kDefaultPort);
    }
    settings.setMode = store.ReadStored(kRigSection, kRigMode) != u"0";
    return settings;
}

void WriteRigSettings(common::SettingsStore& store, const RigSettings& settings) {
    store.WriteSetting(kRigSection, kRigOn, settings.enabled ? u"1" : u"0");
    store.WriteSetting(kRigSection, kRigHost, settings.endpoint.host);
    store.WriteSetting(kRigSection, kRigPort, common::ToText(settings.endpoint.port));
    store.WriteSetting(kRigSection, kRigMode, settings.setMode ? u"1" : u"0");
}

}  // namespace peers::rig
