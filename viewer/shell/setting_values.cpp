/*
 * Turns raw settings text into optional values, so that callers can tell a missing or unusable
 * entry from a real one.
 */
#include "viewer/shell/setting_values.h"

#include <climits>

#include "common/text.h"

namespace viewer {

std::optional<std::u16string> StoredSetting(const common::SettingsStore& settings, std::u16string_view section,
                                            std::u16string_view key) {
    std::u16string value = settings.ReadSetting(section, key);
    // An empty stored value is still returned as a value, not as missing.
    if (value == section) return std::nullopt;
    return value;
}

std::optional<int> SettingAsInteger(std::u16string_view text) {
    const std::optional<long long> value = common::ToInteger(text);
    // The range is tested before the cast, which would otherwise change a number such as
    // 2147483648.
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace viewer
