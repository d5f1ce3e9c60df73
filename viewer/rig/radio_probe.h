#pragma once

#include <string>

namespace viewer {

// The radio's line of the diagnostics report ("リグ"): whether the radio
// can be reached at the moment the report is made.
class RadioProbe {
public:
    virtual ~RadioProbe() = default;
    // "つながる …" with what the radio is set to, "使わない" when the radio
    // does not follow spots, or what keeps it from being reached.
    virtual std::u16string RadioState() = 0;
};

}  // namespace viewer
