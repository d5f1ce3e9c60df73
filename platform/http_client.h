#pragma once

// HTTP for the sender: a fetch that waits for the whole answer, a post that
// is started and not waited for, and cancel. Bodies are bytes as they travel
// (CP932 for the site); the caller encodes and decodes.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// How long a request may take before it counts as failed.
inline constexpr std::chrono::milliseconds kHttpTimeout{60000};
// An answer larger than this is no page of the site: the request fails
// rather than fill the memory.
inline constexpr std::size_t kMaxBody = 8 * 1024 * 1024;

// The content type of a form body ("key=value&key=value", each value
// percent-encoded): what a web server's form reader takes as a form.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

// An answer of the server, whatever its status: an error status is an
// answer like any other.
struct HttpResponse {
    int status = 0;
    std::string body;
};

// Why a request brought no answer.
enum class HttpFailure {
    BadAddress,  // not an http: or https: address the client can use
    NoAnswer,    // no connection, refused, reset, or a broken answer
    TimedOut,    // no whole answer within the time-out
    Cancelled,   // Cancel() was called, or the window was asked to close
};

using HttpResult = std::variant<HttpResponse, HttpFailure>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET of `url`; returns when the whole answer is in or the request
    // failed. Meanwhile the window only repaints: input waits until the
    // fetch ends, timers do not fire, and a close request cancels the fetch
    // (the close itself then runs after it). A fetch started while another
    // waits fails at once with NoAnswer.
    virtual HttpResult Fetch(std::u16string_view url) = 0;
    // POST of `body` to `url` with the Content-Type `contentType`, started
    // and not waited for; the answer is never read. False when it could not
    // even be started.
    virtual bool Post(std::u16string_view url, std::string body, std::string_view contentType) = 0;
    // Stops every transfer in progress (the close of the window does this).
    virtual void Cancel() = 0;
};

// The answer, or nullptr when the request failed.
inline const HttpResponse* AnswerOf(const HttpResult& result) { return std::get_if<HttpResponse>(&result); }

// True for an address the clients take: "http://" or "https://" (any case)
// followed by a host. HTTPS is used exactly when the address says https:.
bool IsHttpAddress(std::u16string_view url);
bool IsHttpsAddress(std::u16string_view url);

}  // namespace platform
