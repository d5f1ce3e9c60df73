/*
 * Carries out HTTP requests with libcurl, giving each its own thread and a Transfer object shared
 * with the caller's side. Start launches the thread and lists the Transfer; Fetch then waits for
 * the result in short slices through WaitPainting, while Post returns at once and its outcome is
 * not reported. Cancel sets flags that the workers notice in their progress callback. Finished
 * threads are joined at the next Start, the others in the destructor.
 */
#include "platform/posix/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "common/text.h"

namespace platform::posix {
namespace {

// How often the waiting window looks at its transfer.
constexpr std::chrono::milliseconds kPollSlice{10};

// curl_global_init has to finish before a worker uses libcurl, and once per process is enough
// however many clients are made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An HTTP error status does not come here: a 404 is a completed transfer and reaches the caller as
// a response. Name lookup, connection, certificate and oversize errors all end as NoAnswer.
HttpFailure FailureOf(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK: return HttpFailure::Cancelled;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpFailure::BadAddress;
    default: return HttpFailure::NoAnswer;
    }
}

}  // namespace

// The request fields are filled in before the thread starts and are then read without a lock. The
// results (done, code, status and a fetch's body) are written and read under mutex; cancel is
// atomic because both sides touch it freely.
struct CurlHttpClient::Transfer {
    std::string url;
    bool post = false;
    std::string body;  // sent for a post, received for a fetch
    std::string contentType;  // a post's
    std::chrono::milliseconds timeout{0};
    std::atomic<bool> cancel{false};

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    CURLcode code = CURLE_OK;
    long status = 0;
    std::thread worker;

    void Run();
    bool Done() {
        std::lock_guard lock(mutex);
        return done;
    }
};

// Works on local variables and publishes them in one locked step at the end, so the waiting thread
// is not held up by the network. If no handle can be made, CURLE_FAILED_INIT remains as the
// result.
void CurlHttpClient::Transfer::Run() {
    std::string received;
    long answerStatus = 0;
    CURLcode result = CURLE_FAILED_INIT;
    if (CURL* curl = curl_easy_init()) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its time-outs, which does not go together with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
        // Progress reporting is off by default, and the cancel callback below would not be called
        // without this.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                         +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                             return static_cast<Transfer*>(self)->cancel.load() ? 1 : 0;
                         });
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) -> size_t {
            auto& text = *static_cast<std::string*>(out);
            if (text.size() + size * count > kMaxBody) return 0;  // ends the transfer with an error
            text.append(data, size * count);
            return size * count;
        });
        curl_slist* headers = nullptr;
        if (post) {
            // libcurl does not copy these bytes: body must stay untouched until the transfer ends.
            // The explicit size lets it contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            // No "Expect: 100-continue" pause before the body; the content
            // type is the caller's (an empty one sends none).
            headers = curl_slist_append(headers, "Expect:");
            headers = curl_slist_append(headers, ("Content-Type:" + (contentType.empty() ? "" : " " + contentType)).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        } else {
            // Redirects are followed for a fetch alone, five at most.
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        }
        result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answerStatus);
        curl_easy_cleanup(curl);
        // The header list must outlive the handle that uses it; for a fetch it is null, which is
        // fine to free.
        curl_slist_free_all(headers);
    }
    {
        std::lock_guard lock(mutex);
        code = result;
        status = answerStatus;
        if (!post) body = std::move(received);
        done = true;
    }
    ended.notify_all();
}

CurlHttpClient::CurlHttpClient(WindowWait& wait, std::chrono::milliseconds timeout) : wait_(wait), timeout_(timeout) {
    InitCurlOnce();
}

CurlHttpClient::~CurlHttpClient() {
    Cancel();
    // The threads hold plain pointers to their Transfer, so they must be joined before the list
    // lets go of it.
    for (const auto& transfer : transfers_) {
        if (transfer->worker.joinable()) transfer->worker.join();
    }
}

// The list owns the Transfer while its thread runs. The returned pointer keeps the result readable
// for Fetch even if the list's entry is reaped first.
std::shared_ptr<CurlHttpClient::Transfer> CurlHttpClient::Start(std::u16string_view url, const std::string* postBody,
                                                                 std::string_view contentType) {
    ReapFinished();
    auto transfer = std::make_shared<Transfer>();
    transfer->url = common::ToUtf8(url);
    transfer->post = postBody != nullptr;
    if (postBody != nullptr) transfer->body = *postBody;
    transfer->contentType = std::string(contentType);
    transfer->timeout = timeout_;
    transfer->worker = std::thread([t = transfer.get()] { t->Run(); });
    transfers_.push_back(transfer);
    return transfer;
}

void CurlHttpClient::ReapFinished() {
    std::erase_if(transfers_, [](const std::shared_ptr<Transfer>& transfer) {
        if (!transfer->Done()) return false;
        // Short wait: done is set just before the worker notifies and returns.
        transfer->worker.join();
        return true;
    });
}

HttpResult CurlHttpClient::Fetch(std::u16string_view url) {
    // A second Fetch from within the wait of the first is refused.
    if (fetching_) return HttpFailure::NoAnswer;
    if (!IsHttpAddress(url)) return HttpFailure::BadAddress;
    const std::shared_ptr<Transfer> transfer = Start(url, nullptr, {});
    fetching_ = true;
    // libcurl keeps the time-out; this only guards against a transfer that
    // overruns it (a second of grace for the cancel to take).
    const auto deadline = std::chrono::steady_clock::now() + timeout_ + std::chrono::seconds(1);
    bool overran = false;
    wait_.WaitPainting(
        [&] {
            // A cancel (the window closing) ends the wait at once; the
            // worker stops by itself a moment later.
            if (transfer->cancel) return true;
            std::unique_lock lock(transfer->mutex);
            // wait_for releases the mutex while it sleeps, so the worker can publish its result
            // meanwhile.
            if (transfer->ended.wait_for(lock, kPollSlice, [&] { return transfer->done; })) return true;
            if (!overran && std::chrono::steady_clock::now() > deadline) {
                overran = true;
                // The next call sees the flag and ends the wait; overran remembers that it was the
                // clock and not the user.
                transfer->cancel = true;
            }
            return false;
        },
        [this] { Cancel(); });
    fetching_ = false;
    std::lock_guard lock(transfer->mutex);
    // Overrun comes first because it also sets cancel and would otherwise be reported as
    // Cancelled. A transfer not done here was left early by a cancel.
    if (overran) return HttpFailure::TimedOut;
    if (!transfer->done) return HttpFailure::Cancelled;
    if (transfer->code != CURLE_OK) return FailureOf(transfer->code);
    return HttpResponse{static_cast<int>(transfer->status), std::move(transfer->body)};
}

// True means the address was accepted and the sending begun, not that anything was delivered.
bool CurlHttpClient::Post(std::u16string_view url, std::string body, std::string_view contentType) {
    if (!IsHttpAddress(url)) return false;
    Start(url, &body, contentType);
    return true;
}

// Reaches posts as well as the fetch. It just sets flags and does not wait for the workers.
void CurlHttpClient::Cancel() {
    for (const auto& transfer : transfers_) transfer->cancel = true;
}

}  // namespace platform::posix
