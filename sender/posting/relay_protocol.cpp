#include "sender/posting/relay_protocol.h"

#include "common/text.h"
#include "sender/posting/site_protocol.h"

namespace sender::posting {

std::u16string RelayAddress(std::u16string_view relayService) {
    return std::u16string(relayService) + std::u16string(kRelayPath);
}

std::u16string RelayPasswordFromPage(std::u16string_view page, std::u16string_view ownCall) {
    if (common::InStr(page, ownCall) == 0) return {};
    // The marker's 15 characters and the 8 of ` VALUE="` lead to the value.
    const std::size_t v = common::InStrRev(page, u"NAME=\"password\"") + 23;
    const std::size_t e = common::InStr(page, u" SIZE=", v);
    if (e == 0 || v + 1 >= e) return {};
    // Positions count from 1, and e is the blank that follows the closing quote. With "abcd"
    // starting at v = 100, the quote is at 104 and e is 105, so the length is 105 - 100 - 1 = 4.
    return common::Mid(page, v, e - v - 1);
}

RelayFrequency SplitRelayFrequency(std::u16string_view frequency) {
    const std::size_t point = common::InStr(frequency, u".");
    if (point == 0) return {std::u16string(frequency), u"0"};
    // "7050.5" has its point at 5, so the first 4 characters give "7050" and the last one "5".
    return {common::Left(frequency, point - 1), common::Right(frequency, 1)};
}

std::u16string RelayRequestUrl(std::u16string_view relayAddress, const RelayReport& r) {
    std::u16string url(relayAddress);
    url += u"?call=" + EncodedQueryValue(r.call);
    url += u"&freq1=" + EncodedQueryValue(r.frequency.freq1);
    url += u"&freq3=" + EncodedQueryValue(r.frequency.freq3);
    url += u"&rmks=" + EncodedQueryValue(r.remarks);
    url += u"&from=" + EncodedQueryValue(r.from);
    url += u"&password=" + EncodedQueryValue(r.password);
    url += u"&submit";
    return url;
}

std::u16string RelayFrequencyKhz(const RelayFrequency& frequency) {
    const bool tenth = frequency.freq3.size() == 1 && frequency.freq3[0] >= u'0' && frequency.freq3[0] <= u'9';
    return tenth ? frequency.freq1 + u'.' + frequency.freq3 : frequency.freq1;
}

}  // namespace sender::posting
