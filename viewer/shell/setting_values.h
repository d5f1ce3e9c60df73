#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_store.h"

namespace viewer {

// The stored value, or nullopt when the read signals a missing key (the
// section name came back).
std::optional<std::u16string> StoredSetting(const common::SettingsStore& settings, std::u16string_view section,
                                            std::u16string_view key);

// A stored number by the strict conversion; nullopt for no number or one
// outside the range of an int, so the caller's target stays as it was.
std::optional<int> SettingAsInteger(std::u16string_view text);

}  // namespace viewer
