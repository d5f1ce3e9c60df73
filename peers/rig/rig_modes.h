#pragma once

// The mode table between the cluster's mode names and the rig daemon's.

#include <optional>
#include <string>
#include <string_view>

namespace peers::rig {

// The frequency from which SSB is the upper sideband.
inline constexpr long long kUpperSidebandFromHz = 10'000'000;

// The radio mode for a spot of `clusterMode` (any letter case, blanks
// around it allowed) on `hz`: CW → CW; SSB → LSB below 10 MHz, USB from
// there up; FM and WiRES → FM; AM → AM; RTTY → RTTY; PSK, WS and the other
// data modes → PKTUSB; SSTV → USB. nullopt (the frequency only) for ATV,
// BEACON, TV Stn and every mode the table does not know.
std::optional<std::string> RadioModeOf(std::u16string_view clusterMode, long long hz);

// The cluster mode of a radio mode, as the sender's mode list names it:
// USB and LSB → "SSB"; CW, CWR → "CW"; FM, WFM → "FM"; AM and its
// synchronous forms → "AM"; RTTY, RTTYR → "RTTY". Empty for the data modes
// and anything else, which name no one cluster mode.
std::u16string ClusterModeOf(std::string_view radioMode);

}  // namespace peers::rig
