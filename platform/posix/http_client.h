#pragma once

// The Linux HTTP client: libcurl, one worker thread per request, so the
// window's thread only waits. Proxies come from the usual environment
// variables (http_proxy, https_proxy, no_proxy), as libcurl reads them;
// certificates of https: addresses are checked against the system's.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace platform::posix {

// What the window's thread does while a fetch waits; the shell provides it.
class WindowWait {
public:
    virtual ~WindowWait() = default;
    // Lets the window repaint, and nothing else run, until `finished()`
    // holds (it waits a few milliseconds itself). `onClose` runs when the
    // window is asked to close meanwhile; the close is held until the end.
    virtual void WaitPainting(const std::function<bool()>& finished, const std::function<void()>& onClose) = 0;
};

// No window to keep painted (tests, tools): only waits.
class PlainWait : public WindowWait {
public:
    void WaitPainting(const std::function<bool()>& finished, const std::function<void()>&) override {
        while (!finished()) {
        }
    }
};

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(WindowWait& wait, std::chrono::milliseconds timeout = kHttpTimeout);
    // Cancels what still runs and waits for its threads (a second at most).
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpResult Fetch(std::u16string_view url) override;
    bool Post(std::u16string_view url, std::string body, std::string_view contentType) override;
    void Cancel() override;

private:
    struct Transfer;
    std::shared_ptr<Transfer> Start(std::u16string_view url, const std::string* postBody, std::string_view contentType);
    void ReapFinished();

    WindowWait& wait_;
    std::chrono::milliseconds timeout_;
    std::vector<std::shared_ptr<Transfer>> transfers_;
    bool fetching_ = false;
};

}  // namespace platform::posix
