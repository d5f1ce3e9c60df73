#pragma once

// Where the rig daemon is and what the programs do with it, as each program
// keeps it in its own settings file (section "Rigctld"): both read it at
// start; the viewer writes it from its settings dialog.

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_store.h"

namespace peers::rig {

inline constexpr std::u16string_view kRigSection = u"Rigctld";
inline constexpr std::u16string_view kRigOn = u"RigOn";      // "1": the programs use the radio
inline constexpr std::u16string_view kRigHost = u"RigHost";  // name or address of the daemon's machine
inline constexpr std::u16string_view kRigPort = u"RigPort";
inline constexpr std::u16string_view kRigMode = u"RigMode";  // "0": the frequency only

// The daemon's own defaults: this machine, port 4532.
inline constexpr std::u16string_view kDefaultHost = u"127.0.0.1";
inline constexpr int kDefaultPort = 4532;

// The daemon's place.
struct Endpoint {
    std::u16string host;
    int port = 0;
    bool operator==(const Endpoint&) const = default;
};

struct RigSettings {
    bool enabled = false;
    Endpoint endpoint{std::u16string(kDefaultHost), kDefaultPort};
    bool setMode = true;
    bool operator==(const RigSettings&) const = default;
};

// A port number as typed or stored (1 to 65535, blanks around it allowed).
std::optional<int> PortOf(std::u16string_view text);

// Missing, empty or unreadable values keep their defaults: off, 127.0.0.1,
// 4532, the mode as well.
RigSettings ReadRigSettings(const common::SettingsStore& store);
void WriteRigSettings(common::SettingsStore& store, const RigSettings& settings);

}  // namespace peers::rig
