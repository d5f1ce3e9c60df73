// libFuzzer target: any page text, as the browser may deliver it or a broken
// proxy may mangle it, must be cut without a crash, without reading past the
// end, and into at most 25 records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"
#include "viewer/feed/spot_parser.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string page =
        common::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    const auto records = viewer::ParseSpotPage(common::UCase(page));
    Require(records.size() <= viewer::kMaxSpotRecords);
    for (const auto& record : records) {
        for (char16_t c : record.PostId) {
            Require(c != u'<' && c != u'!' && c != u'-' && c != u'>');
        }
        if (record.IsAnnouncement) {
            Require(record.QthName == viewer::kAnnouncementQthName);
        }
    }

    // A capture either keeps the old text, empties it, or takes a stretch of
    // the page that begins with a record start.
    const std::u16string kept = u"kept";
    std::u16string text = kept;
    viewer::CaptureAnnouncement(page, text);
    if (text != kept && !text.empty()) {
        Require(text.size() <= page.size());
        Require(text.rfind(u"<LINESTART>", 0) == 0);
        Require(page.find(text) != std::u16string::npos);
    }
    return 0;
}
