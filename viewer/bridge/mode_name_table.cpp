/*
 * Translates a mode of the cluster page into the logbook's spelling, using ten texts held in
 * memory. They start as defaults, are replaced by the stored settings on loading, and change one
 * at a time together with their setting. Entry numbers start at 1 and the array at 0, hence the
 * minus one at each access.
 */
#include "viewer/bridge/mode_name_table.h"

#include "common/text.h"
#include "viewer/settings_keys.h"

namespace viewer {

ModeNameTable::ModeNameTable() {
    for (int n = 1; n <= static_cast<int>(kModeNameCount); ++n) entries_[static_cast<std::size_t>(n - 1)] = DefaultOf(n);
}

std::u16string ModeNameTable::KeyOf(int n) { return std::u16string(keys::kModePrefix) + common::ToText(n); }

std::u16string ModeNameTable::DefaultOf(int n) {
    if (n < 1 || n > static_cast<int>(kModeNameCount)) return {};
    // The mode list is indexed by n itself, as its item 0 is the prompt: RTTY gives RTT and WiRES
    // gives WIR.
    return common::UCase(common::Left(kModeList[static_cast<std::size_t>(n)], 3));
}

void ModeNameTable::Load(const common::SettingsStore& settings) {
    for (int n = 1; n <= static_cast<int>(kModeNameCount); ++n) {
        entries_[static_cast<std::size_t>(n - 1)] = settings.ReadStored(keys::kModecfg, KeyOf(n)).value_or(DefaultOf(n));
    }
}

std::u16string ModeNameTable::Lookup(std::u16string_view clusterMode) const {
    // The grid shows the page upper-cased ("WIRES" for the site's "WiRES"),
    // and the user may have turned a cell to lower case: both sides are
    // compared in upper case.
    const std::u16string mode = common::UCase(common::Trim(clusterMode));
    for (int n = 1; n <= static_cast<int>(kModeNameCount); ++n) {
        if (mode == common::UCase(kModeList[static_cast<std::size_t>(n)])) return entries_[static_cast<std::size_t>(n - 1)];
    }
    // An empty result makes the logbook transfer leave out its mode message.
    return {};
}

std::u16string ModeNameTable::Entry(int n) const {
    if (n < 1 || n > static_cast<int>(kModeNameCount)) return {};
    return entries_[static_cast<std::size_t>(n - 1)];
}

void ModeNameTable::Store(int n, std::u16string value, common::SettingsStore& settings) {
    if (n < 1 || n > static_cast<int>(kModeNameCount)) return;
    // The setting is written first, because the move below leaves the value's content unspecified.
    settings.WriteSetting(keys::kModecfg, KeyOf(n), value);
    entries_[static_cast<std::size_t>(n - 1)] = std::move(value);
}

}  // namespace viewer
