#pragma once

// Records of a cluster list page, as the tests feed them to the viewer.

#include <string>
#include <string_view>

#include "common/text.h"

namespace test_support {

// The fields of one spot record; the defaults make a plain CW spot.
struct SpotRowFields {
    long long serial = 1;
    std::u16string time = u"12:00";
    std::u16string freq = u"7025.0";
    std::u16string call = {};  // empty: "JA" and the serial
    std::u16string code = u"1001";
    std::u16string place = u"千代田区";
    std::u16string mode = u"CW";
    std::u16string remarks = u"TNX";
    std::u16string from = u"JH1XYZ";
    // The serial inside a comment (<!--7-->), as the site writes it.
    bool serialInComment = false;
};

// One spot record of a list page, a table row.
inline std::u16string SpotRow(const SpotRowFields& f) {
    const std::u16string id = common::ToText(f.serial);
    const std::u16string serial = f.serialInComment ? u"<!--" + id + u"-->" : id;
    const std::u16string call = f.call.empty() ? u"JA" + id : f.call;
    return u"<TR><TD><LINESTART>" + serial + u"</LINESTART><DATE>2026/12/20</DATE><TIME>" + f.time +
           u"</TIME></TD><TD><FREQ>" + f.freq + u"</FREQ></TD><TD><CALLSIGNTO>" + call + u"</CALLSIGNTO></TD><TD><QTH>" +
           f.code + u"</QTH></TD><TD><QTHNAME>" + f.place + u"</QTHNAME></TD><TD><MODE>" + f.mode +
           u"</MODE></TD><TD><COMMENTS>" + f.remarks + u"</COMMENTS></TD><TD><CALLSIGNFROM>" + f.from +
           u"</CALLSIGNFROM><LINEEND></TD></TR>\n";
}

// One announcement record of a list page, from the site's administrator.
inline std::u16string AnnouncementRow(long long serial, std::u16string_view time, std::u16string_view message) {
    return u"<TR><TD><LINESTART>" + common::ToText(serial) + u"</LINESTART><ANNAUNCE><DATE>2026/12/20</DATE><TIME>" +
           std::u16string(time) + u"</TIME></TD><TD colspan=6>" + std::u16string(message) +
           u"</TD><TD><CALLSIGNFROM>ADMIN</CALLSIGNFROM><LINEEND></TD></TR>\n";
}

}  // namespace test_support
