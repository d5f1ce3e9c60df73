#pragma once

// What the posting tests against the real stand-in site need of the
// platform they run on: the site's address and this platform's HTTP client.

#include <chrono>
#include <memory>
#include <string>

#include "platform/http_client.h"

namespace posting_test {

// The running stand-in site ("http://127.0.0.1:PORT"); empty when none.
// Posting password "orvane-pw"; relay account JA1ZLK with "relaypw".
std::u16string StandinBase();

// The platform's real client (libcurl on Linux, WinHTTP on Windows),
// waiting without a window.
std::unique_ptr<platform::HttpClient> MakeHttpClient(std::chrono::milliseconds timeout);

}  // namespace posting_test
