#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/settings_store.h"

namespace viewer {

// The viewer's mode list (Combo3): item 0 is the prompt, items 1 to 10 the
// cluster modes the logbook transfer knows, 11 and 12 are never transferred.
inline constexpr std::array<std::u16string_view, 13> kModeList = {
    u"Mode選択", u"SSB", u"CW", u"FM", u"AM", u"RTTY", u"PSK", u"SSTV", u"WS", u"WiRES", u"ATV", u"BEACON", u"TV Stn"};
inline constexpr std::size_t kModeNameCount = 10;

// The logbook's spelling of each cluster mode, numbered 1 to 10.
class ModeNameTable {
public:
    ModeNameTable();

    // Start-up: each key Mode<n> of Modecfg (Mode1 … Mode10); a missing key gives the first
    // three characters of the mode list item, upper-cased. A stored value is
    // kept as it is, also when empty or longer than the dialog's limit.
    void Load(const common::SettingsStore& settings);
    // The logbook mode of a trimmed cluster mode that equals one of the ten
    // in upper case (ASCII letters), as the grid shows the page; empty for
    // any other text.
    std::u16string Lookup(std::u16string_view clusterMode) const;

    // Entry n (1 to 10); empty out of range.
    std::u16string Entry(int n) const;
    // Sets entry n and writes Mode<n> at once (the dialog's close).
    void Store(int n, std::u16string value, common::SettingsStore& settings);

    static std::u16string KeyOf(int n);
    static std::u16string DefaultOf(int n);

private:
    std::array<std::u16string, kModeNameCount> entries_;
};

}  // namespace viewer
