#pragma once

// What the posting tests against the real stand-in site need of the
// platform they run on: the site's address and this platform's HTTP client.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text.h"
#include "platform/headless/dialogs.h"
#include "platform/http_client.h"
#include "viewer/feed/spot_parser.h"

namespace posting_test {

// The running stand-in site ("http://127.0.0.1:PORT"); empty when none.
// Posting password "orvane-pw" (the roads test's own site: its own);
// relay account JA1ZLK with "relaypw".
std::u16string StandinBase();

// The platform's real client (libcurl on Linux, WinHTTP on Windows),
// waiting without a window.
std::unique_ptr<platform::HttpClient> MakeHttpClient(std::chrono::milliseconds timeout);

// A page of the site, decoded; "<no answer>" when the fetch failed.
inline std::u16string SitePage(platform::HttpClient& http, std::u16string_view address) {
    const platform::HttpResult result = http.Fetch(address);
    const platform::HttpResponse* response = platform::AnswerOf(result);
    return response != nullptr ? common::DecodeCp932(response->body) : u"<no answer>";
}

// The list page's spots from `from` to `call`, as the viewer reads them.
inline std::vector<viewer::SpotRecord> ListedSpots(platform::HttpClient& http, std::u16string_view base,
                                                   std::u16string_view from, std::u16string_view call) {
    std::vector<viewer::SpotRecord> found;
    for (const auto& spot : viewer::ParseSpotPage(common::UCase(SitePage(http, std::u16string(base) + u"/cluster/ORVANE.HTML")))) {
        if (spot.reporter == from && spot.call == call) found.push_back(spot);
    }
    return found;
}

// The texts of the message boxes shown so far, in UTF-8 for the checks.
inline std::vector<std::string> MessageTexts(const platform::headless::RecordedDialogs& dialogs) {
    std::vector<std::string> texts;
    for (const auto& box : dialogs.Messages()) texts.push_back(common::ToUtf8(box.text));
    return texts;
}

}  // namespace posting_test
