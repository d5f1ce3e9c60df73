#pragma once

// A window's placement as both programs store it: four keys named by a
// prefix and "Top", "Left", "Width", "Height" in one section.

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_store.h"

namespace common {

// A window's outer position and size in twips.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Placement&) const = default;
};

// The four stored values as text (nullopt: the key is missing); each window
// has its own rule for missing and non-numeric values.
struct StoredPlacement {
    std::optional<std::u16string> top;
    std::optional<std::u16string> left;
    std::optional<std::u16string> width;
    std::optional<std::u16string> height;
};

StoredPlacement ReadPlacement(const SettingsStore& settings, std::u16string_view section, std::u16string_view keyPrefix);
void WritePlacement(SettingsStore& settings, std::u16string_view section, std::u16string_view keyPrefix,
                    const Placement& placement);

}  // namespace common
