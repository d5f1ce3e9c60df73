#pragma once

// The outside relay service: its address, the password its form page shows
// for the own call, the frequency in two parts, the report request and the
// answer marker.

#include <string>
#include <string_view>

namespace sender::posting {

// The path of the relay CGI below the service's scheme and host.
inline constexpr std::u16string_view kRelayPath = u"/quillet/quillet.cgi";
inline constexpr std::u16string_view kRelaySentMarker = u"YOUR REPORT HAS BEEN SENT";
inline constexpr std::u16string_view kRelayError = u"書き込みエラーでした";

// The relay address: the relay service's scheme and host (the deployment
// setting ZELK_RELAY_URL, common::RelayServiceWithOverride) with the CGI path
// after it.
std::u16string RelayAddress(std::u16string_view relayService);

// The password the relay page holds for `ownCall`: empty when the page does
// not contain the own call; else the value of the last NAME="password"
// input, written `NAME="password" VALUE="…" SIZE=`.
std::u16string RelayPasswordFromPage(std::u16string_view page, std::u16string_view ownCall);

// The cleaned frequency as the service takes it: the whole kHz before the
// first "." and the last character as the tenth ("0" when there is no ".").
struct RelayFrequency {
    std::u16string freq1;
    std::u16string freq3;
    bool operator==(const RelayFrequency&) const = default;
};
RelayFrequency SplitRelayFrequency(std::u16string_view frequency);
// The frequency in kHz as the service reads the two parts ("7050.5").
std::u16string RelayFrequencyKhz(const RelayFrequency& frequency);

struct RelayReport {
    std::u16string call;
    RelayFrequency frequency;
    std::u16string remarks;
    std::u16string from;
    std::u16string password;
};

// relay address "?call=…&freq1=…&freq3=…&rmks=…&from=…&password=…&submit",
// every value percent-encoded from CP932.
std::u16string RelayRequestUrl(std::u16string_view relayAddress, const RelayReport& report);

}  // namespace sender::posting
