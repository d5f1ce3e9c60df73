#pragma once

// The Windows HTTP client: WinHTTP with the user's proxy settings (the
// Internet Options proxy, its bypass list and automatic configuration), one
// worker thread per request. While a fetch waits, the window's thread
// dispatches paint messages only; other messages wait in the queue until
// the fetch has ended, and a close message posted to our windows (or a
// click on a close box) cancels it first.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace platform::win32 {

class WinHttpClient : public HttpClient {
public:
    explicit WinHttpClient(std::chrono::milliseconds timeout = kHttpTimeout);
    // Cancels what still runs; its threads end by themselves.
    ~WinHttpClient() override;
    WinHttpClient(const WinHttpClient&) = delete;
    WinHttpClient& operator=(const WinHttpClient&) = delete;

    HttpResult Fetch(std::u16string_view url) override;
    bool Post(std::u16string_view url, std::string body, std::string_view contentType) override;
    void Cancel() override;

    struct Transfer;
    struct Session;

private:
    std::shared_ptr<Transfer> Start(std::u16string_view url, const std::string* postBody, std::string_view contentType);
    const std::shared_ptr<Session>& OpenSession();

    std::chrono::milliseconds timeout_;
    std::shared_ptr<Session> session_;
    std::vector<std::shared_ptr<Transfer>> transfers_;
    bool fetching_ = false;
};

}  // namespace platform::win32
