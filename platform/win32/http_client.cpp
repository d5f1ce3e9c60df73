#include "platform/win32/http_client.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/win32/wide_text.h"

namespace platform::win32 {

// The WinHTTP session, shared with the worker threads so that it outlives
// any of them; the proxy settings are read once, when it opens.
struct WinHttpClient::Session {
    HINTERNET handle = nullptr;
    bool autoProxy = false;       // detect, or a configuration script
    std::wstring autoConfigUrl;   // the script, when there is one

    Session() {
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG user = {};
        const bool haveUser = WinHttpGetIEProxyConfigForCurrentUser(&user) != FALSE;
        if (haveUser && user.lpszProxy != nullptr && *user.lpszProxy != L'\0') {
            handle = WinHttpOpen(L"quillet", WINHTTP_ACCESS_TYPE_NAMED_PROXY, user.lpszProxy,
                                 user.lpszProxyBypass != nullptr ? user.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0);
        } else {
            handle = WinHttpOpen(L"quillet", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0);
        }
        if (haveUser) {
            autoProxy = user.fAutoDetect != FALSE || user.lpszAutoConfigUrl != nullptr;
            if (user.lpszAutoConfigUrl != nullptr) autoConfigUrl = user.lpszAutoConfigUrl;
            for (LPWSTR text : {user.lpszProxy, user.lpszProxyBypass, user.lpszAutoConfigUrl}) {
                if (text != nullptr) GlobalFree(text);
            }
        }
    }
    ~Session() {
        if (handle != nullptr) WinHttpCloseHandle(handle);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The proxy the user's automatic configuration names for `url`, set on
    // the request; nothing when there is none or it cannot be found.
    void ApplyAutoProxy(HINTERNET request, const std::wstring& url) const {
        if (!autoProxy) return;
        WINHTTP_AUTOPROXY_OPTIONS options = {};
        if (!autoConfigUrl.empty()) {
            options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
            options.lpszAutoConfigUrl = autoConfigUrl.c_str();
        } else {
            options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
            options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        }
        options.fAutoLogonIfChallenged = TRUE;
        WINHTTP_PROXY_INFO info = {};
        if (WinHttpGetProxyForUrl(handle, url.c_str(), &options, &info) != FALSE) {
            WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &info, sizeof info);
        }
        if (info.lpszProxy != nullptr) GlobalFree(info.lpszProxy);
        if (info.lpszProxyBypass != nullptr) GlobalFree(info.lpszProxyBypass);
    }
};

struct WinHttpClient::Transfer {
    std::shared_ptr<Session> session;
    std::wstring url;
    bool post = false;
    std::string body;  // sent for a post, received for a fetch
    std::wstring headers;  // a post's content type, as a header line
    DWORD timeoutMs = 0;
    HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    std::mutex mutex;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    bool cancelled = false;
    // Read once `ended` is set.
    bool answered = false;
    bool badAddress = false;
    bool timedOut = false;
    int status = 0;

    ~Transfer() {
        CloseHandles();
        if (ended != nullptr) CloseHandle(ended);
    }

    // Closing the handles is WinHTTP's way to stop a call that blocks on
    // them in the worker.
    void CloseHandles() {
        std::lock_guard lock(mutex);
        if (request != nullptr) WinHttpCloseHandle(request);
        if (connection != nullptr) WinHttpCloseHandle(connection);
        request = connection = nullptr;
    }
    void CancelNow() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        CloseHandles();
    }
    void Run();
    bool Perform();
};

bool WinHttpClient::Transfer::Perform() {
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (session->handle == nullptr || WinHttpCrackUrl(url.c_str(), 0, 0, &parts) == FALSE) {
        badAddress = true;
        return false;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.empty()) target = L"/";
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    HINTERNET opened = nullptr;
    {
        std::lock_guard lock(mutex);
        if (cancelled) return false;
        connection = WinHttpConnect(session->handle, host.c_str(), parts.nPort, 0);
        if (connection == nullptr) return false;
        // The query is already percent-encoded: sent as it is.
        opened = WinHttpOpenRequest(connection, post ? L"POST" : L"GET", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES,
                                     (secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                                         WINHTTP_FLAG_ESCAPE_DISABLE_QUERY);
        request = opened;
        if (opened == nullptr) return false;
    }
    // From here on the handle is used outside the lock: a cancel closes it
    // under our feet, which WinHTTP answers by failing the call.
    const int ms = static_cast<int>(timeoutMs);
    WinHttpSetTimeouts(opened, ms, ms, ms, ms);
    if (post) {
        DWORD feature = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(opened, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature);
    }
    session->ApplyAutoProxy(opened, url);
    if (WinHttpSendRequest(opened, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                           static_cast<DWORD>(headers.size()), post ? body.data() : WINHTTP_NO_REQUEST_DATA,
                           static_cast<DWORD>(post ? body.size() : 0), static_cast<DWORD>(post ? body.size() : 0), 0) == FALSE ||
        WinHttpReceiveResponse(opened, nullptr) == FALSE) {
        timedOut = GetLastError() == ERROR_WINHTTP_TIMEOUT;
        return false;
    }
    DWORD code = 0;
    DWORD size = sizeof code;
    if (WinHttpQueryHeaders(opened, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                            &code, &size, WINHTTP_NO_HEADER_INDEX) == FALSE) {
        return false;
    }
    status = static_cast<int>(code);
    if (post) return true;  // the answer of a post is never read
    std::string received;
    for (;;) {
        DWORD available = 0;
        if (WinHttpQueryDataAvailable(opened, &available) == FALSE) {
            timedOut = GetLastError() == ERROR_WINHTTP_TIMEOUT;
            return false;
        }
        if (available == 0) break;
        if (received.size() + available > kMaxBody) return false;
        const std::size_t at = received.size();
        received.resize(at + available);
        DWORD read = 0;
        if (WinHttpReadData(opened, received.data() + at, available, &read) == FALSE) return false;
        received.resize(at + read);
    }
    body = std::move(received);
    return true;
}

void WinHttpClient::Transfer::Run() {
    answered = Perform();
    CloseHandles();
    SetEvent(ended);
}

WinHttpClient::WinHttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {}

const std::shared_ptr<WinHttpClient::Session>& WinHttpClient::OpenSession() {
    // Opened on first use: reading the proxy settings takes a while, and a
    // program that never posts should not wait for it.
    if (!session_) session_ = std::make_shared<Session>();
    return session_;
}

WinHttpClient::~WinHttpClient() { Cancel(); }

std::shared_ptr<WinHttpClient::Transfer> WinHttpClient::Start(std::u16string_view url, const std::string* postBody,
                                                               std::string_view contentType) {
    std::erase_if(transfers_, [](const std::shared_ptr<Transfer>& t) { return WaitForSingleObject(t->ended, 0) == WAIT_OBJECT_0; });
    auto transfer = std::make_shared<Transfer>();
    transfer->session = OpenSession();
    transfer->url = ToWide(url);
    transfer->post = postBody != nullptr;
    if (postBody != nullptr) transfer->body = *postBody;
    if (!contentType.empty()) transfer->headers = L"Content-Type: " + std::wstring(contentType.begin(), contentType.end()) + L"\r\n";
    transfer->timeoutMs = static_cast<DWORD>(timeout_.count());
    // The thread keeps its transfer alive; a cancelled one ends by itself.
    std::thread([transfer] { transfer->Run(); }).detach();
    transfers_.push_back(transfer);
    return transfer;
}

namespace {

// A close is on its way to one of this thread's windows: posted (the
// viewer's close message), or a press on a close box.
bool CloseRequested() {
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE | PM_QS_POSTMESSAGE)) return true;
    return PeekMessageW(&message, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE | PM_QS_INPUT) &&
           message.wParam == HTCLOSE;
}

}  // namespace

HttpResult WinHttpClient::Fetch(std::u16string_view url) {
    if (fetching_) return HttpFailure::NoAnswer;
    if (!IsHttpAddress(url)) return HttpFailure::BadAddress;
    const std::shared_ptr<Transfer> transfer = Start(url, nullptr, {});
    fetching_ = true;
    // WinHTTP's time-outs count per step; this one counts the whole fetch.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_.count());
    std::optional<HttpFailure> failure;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            failure = HttpFailure::TimedOut;
            break;
        }
        const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50));
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &transfer->ended, slice, QS_PAINT | QS_POSTMESSAGE | QS_MOUSEBUTTON, 0);
        if (woke == WAIT_OBJECT_0) break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&message);
        if (CloseRequested()) {
            failure = HttpFailure::Cancelled;
            break;
        }
    }
    fetching_ = false;
    if (failure) {
        transfer->CancelNow();
        return *failure;
    }
    if (transfer->badAddress) return HttpFailure::BadAddress;
    if (!transfer->answered) {
        std::lock_guard lock(transfer->mutex);
        if (transfer->cancelled) return HttpFailure::Cancelled;
        return transfer->timedOut ? HttpFailure::TimedOut : HttpFailure::NoAnswer;
    }
    return HttpResponse{transfer->status, std::move(transfer->body)};
}

bool WinHttpClient::Post(std::u16string_view url, std::string body, std::string_view contentType) {
    if (!IsHttpAddress(url) || OpenSession()->handle == nullptr) return false;
    Start(url, &body, contentType);
    return true;
}

void WinHttpClient::Cancel() {
    for (const auto& transfer : transfers_) transfer->CancelNow();
}

}  // namespace platform::win32
