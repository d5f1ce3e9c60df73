#pragma once

// The map of the sender's settings file: every section and key name, in one
// place. Each module reads and writes only its own keys.

#include <string_view>

namespace sender::keys {

// The own call, own location and roadside-conversion switch, and the site
// password's legacy plain copy; an unset value reads back as the section name.
inline constexpr std::u16string_view kMyInfo = u"MyInfo";
inline constexpr std::u16string_view kMyCall = u"MyCall";
inline constexpr std::u16string_view kMyQTH = u"MyQTH";
inline constexpr std::u16string_view kMichiConv = u"MichiConv";
inline constexpr std::u16string_view kOrvanew = u"Orvanew";
// The window's placement (section and key prefix; keys: the prefix and Top,
// Left).
inline constexpr std::u16string_view kQUILLETPOS = u"QUILLETPOS";
// The radio's rig daemon: section "Rigctld" (RigOn, RigHost, RigPort,
// RigMode), named once in peers/rig/rig_settings.h for both programs; the
// sender only reads it.

}  // namespace sender::keys
