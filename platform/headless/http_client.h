#pragma once

// The headless HTTP client: answers from a table a test fills, and a record
// of every request. A fetch "waits" by running the test's wait script, so a
// test can look at the window mid-request or close it.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace platform::headless {

class ScriptedHttpClient : public HttpClient {
public:
    struct Request {
        bool post = false;  // false: a fetch
        std::u16string url;
        std::string body;
        std::string contentType;  // a post's
        bool operator==(const Request&) const = default;
    };

    // The answer (or failure) of every fetch whose address starts with
    // `urlPrefix`; the longest matching prefix wins. An address no entry
    // matches gets NoAnswer.
    void SetAnswer(std::u16string urlPrefix, HttpResult result) { answers_[std::move(urlPrefix)] = std::move(result); }
    // A body of status 200 in CP932, the site's code page.
    void SetPage(std::u16string urlPrefix, std::u16string_view html);

    // Runs inside each fetch while it waits; a Cancel() from it makes the
    // fetch return Cancelled.
    std::function<void()> onWait;

    const std::vector<Request>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    int CancelCount() const { return cancels_; }

    HttpResult Fetch(std::u16string_view url) override;
    bool Post(std::u16string_view url, std::string body, std::string_view contentType) override;
    void Cancel() override;

private:
    std::map<std::u16string, HttpResult, std::less<>> answers_;
    std::vector<Request> requests_;
    bool waiting_ = false;
    bool cancelled_ = false;
    int cancels_ = 0;
};

}  // namespace platform::headless
