/*
 * Translates mode names in both directions by fixed comparisons, without any state. The way back
 * is narrower than the way there: FT8 becomes PKTUSB, but PKTUSB gives an empty name.
 */
#include "peers/rig/rig_modes.h"

#include <array>

#include "common/text.h"

namespace peers::rig {
namespace {

// Data modes the site's spots name besides PSK and WS.
constexpr std::array<std::u16string_view, 19> kOtherDataModes = {
    u"FT8",  u"FT4",    u"JT65",    u"JT9",  u"JT4",   u"MSK144", u"Q65",  u"FST4",      u"JS8", u"WSPR",
    u"DATA", u"DIGI",   u"DIGITAL", u"PKT",  u"PACKET", u"OLIVIA", u"MFSK", u"CONTESTIA", u"HELL"};

// Expects the name in upper case and trimmed, as RadioModeOf passes it. PSK counts anywhere in the
// name, while the others must match whole.
bool IsDataMode(std::u16string_view mode) {
    // PSK31, BPSK63 and the rest of the PSK family count as PSK.
    if (mode == u"WS" || common::InStr(mode, u"PSK") != 0) return true;
    for (std::u16string_view data : kOtherDataModes) {
        if (mode == data) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> RadioModeOf(std::u16string_view clusterMode, long long hz) {
    const std::u16string mode = common::UCase(common::Trim(clusterMode));
    if (mode == u"CW") return "CW";
    // 7025000 Hz gives LSB and 14200000 Hz gives USB; exactly 10000000 Hz is already USB.
    if (mode == u"SSB") return hz < kUpperSidebandFromHz ? "LSB" : "USB";
    if (mode == u"FM" || mode == u"WIRES") return "FM";
    if (mode == u"AM") return "AM";
    if (mode == u"RTTY") return "RTTY";
    if (mode == u"SSTV") return "USB";
    if (IsDataMode(mode)) return "PKTUSB";
    return std::nullopt;
}

// Compares exactly, letter case included, unlike RadioModeOf: "usb" gives an empty name.
std::u16string ClusterModeOf(std::string_view radioMode) {
    if (radioMode == "USB" || radioMode == "LSB") return u"SSB";
    if (radioMode == "CW" || radioMode == "CWR") return u"CW";
    if (radioMode == "FM" || radioMode == "WFM") return u"FM";
    if (radioMode == "AM" || radioMode == "SAM" || radioMode == "AMS") return u"AM";
    if (radioMode == "RTTY" || radioMode == "RTTYR") return u"RTTY";
    return {};
}

}  // namespace peers::rig
