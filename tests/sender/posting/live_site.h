#pragma once

// What the posting tests against the real stand-in site need of the
// platform they run on: the site's address, this platform's HTTP client, a
// server that never answers and a port where nothing listens.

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

// A loopback port that takes connections and never answers them.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return port_; }

private:
    long long socket_ = -1;
    int port_ = 0;
};

// A loopback port on which nothing listens.
int ClosedPort();

}  // namespace posting_test
