/*
 * Keeps a window's placement as four separate settings, each key being the prefix joined to a
 * fixed name, so prefix "Main" gives "MainTop". Reading hands the stored text back unconverted,
 * while writing turns whole numbers into decimal text.
 */
#include "common/window_placement.h"

#include "common/text.h"

namespace common {

namespace {

std::u16string Key(std::u16string_view prefix, std::u16string_view name) { return std::u16string(prefix) + std::u16string(name); }

}  // namespace

StoredPlacement ReadPlacement(const SettingsStore& settings, std::u16string_view section, std::u16string_view keyPrefix) {
    // Filled by position, so the order must follow StoredPlacement's fields: top comes before
    // left, unlike in Placement.
    return {settings.ReadStored(section, Key(keyPrefix, u"Top")), settings.ReadStored(section, Key(keyPrefix, u"Left")),
            settings.ReadStored(section, Key(keyPrefix, u"Width")), settings.ReadStored(section, Key(keyPrefix, u"Height"))};
}

void WritePlacement(SettingsStore& settings, std::u16string_view section, std::u16string_view keyPrefix,
                    const Placement& placement) {
    settings.WriteSetting(section, Key(keyPrefix, u"Top"), ToText(placement.top));
    settings.WriteSetting(section, Key(keyPrefix, u"Left"), ToText(placement.left));
    settings.WriteSetting(section, Key(keyPrefix, u"Width"), ToText(placement.width));
    settings.WriteSetting(section, Key(keyPrefix, u"Height"), ToText(placement.height));
}

}  // namespace common
