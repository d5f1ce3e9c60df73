/*
 * Answers questions about the system for diagnosis: the Windows version, how a window's process
 * compares with ours in integrity, and which proxy a URL would take. Each answer is pieced
 * together from several system calls, and an empty optional means that it could not be found out.
 * The helpers at the top do the lookups and the text matching; the proxy lookup reduces the URL to
 * its host before testing it against a bypass list.
 */
#include "platform/win32/system_facts.h"

#include <windows.h>
#include <winhttp.h>

#include <string>
#include <vector>

#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// The kernel's own version: GetVersionEx answers what the manifest allows.
std::optional<std::wstring> KernelVersion() {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is mapped into every process, so its handle is only looked up, takes no reference and
    // needs no release.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return std::nullopt;
    auto getVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (getVersion == nullptr) return std::nullopt;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // The result is an NTSTATUS, where 0 is success; the structure's size must be set before the
    // call.
    if (getVersion(&version) != 0) return std::nullopt;
    return std::to_wstring(version.dwMajorVersion) + L"." + std::to_wstring(version.dwMinorVersion) + L"." +
           std::to_wstring(version.dwBuildNumber);
}

std::wstring RegistryText(const wchar_t* name) {
    wchar_t value[256] = {};
    DWORD size = sizeof(value);
    // RegGetValueW counts the size in bytes and ends the text with a zero. A missing value, one of
    // another type or one too long for the buffer all give an empty text.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", name, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}

// Wine's own version, when the program runs under Wine.
std::wstring WineVersion() {
    using WineGetVersionFunction = const char*(CDECL*)();
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return {};
    auto getVersion = reinterpret_cast<WineGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    if (getVersion == nullptr) return {};
    std::wstring text;
    // The step through unsigned char keeps a byte above 127 from being sign-extended into a wrong
    // wide character.
    for (const char* c = getVersion(); c != nullptr && *c != '\0'; ++c) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return text;
}

// The mandatory integrity level (its RID) of a process's token.
std::optional<DWORD> IntegrityLevelOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
    std::optional<DWORD> level;
    DWORD size = 0;
    // This first call is expected to fail; it only reports how many bytes the label needs, since
    // the SID in it varies in length.
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size > 0) {
        std::vector<unsigned char> buffer(size);
        if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
            const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
            PSID sid = label->Label.Sid;
            if (sid != nullptr && IsValidSid(sid)) {
                const UCHAR count = *GetSidSubAuthorityCount(sid);
                // The level is the SID's last sub-authority, hence the index count - 1; a count of
                // 0 would make that index wrap.
                if (count > 0) level = *GetSidSubAuthority(sid, count - 1);
            }
        }
    }
    CloseHandle(token);
    return level;
}

// Changes A to Z only, so the result doesn't depend on the locale.
std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return lower;
}

// "*" matches any run of characters.
bool Matches(std::wstring_view text, std::wstring_view pattern) {
    if (pattern.empty()) return text.empty();
    if (pattern.front() == L'*') {
        // Tries every length for the star, including none and the whole rest. For "a.lan" against
        // "*.lan", skip 0 fails on "a" and skip 1 leaves ".lan", which matches.
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (Matches(text.substr(skip), pattern.substr(1))) return true;
        }
        return false;
    }
    return !text.empty() && text.front() == pattern.front() && Matches(text.substr(1), pattern.substr(1));
}

std::wstring HostOf(std::wstring_view url) {
    const std::size_t scheme = url.find(L"://");
    const std::size_t start = scheme == std::wstring_view::npos ? 0 : scheme + 3;
    std::size_t end = url.find_first_of(L"/?#", start);
    if (end == std::wstring_view::npos) end = url.size();
    std::wstring_view authority = url.substr(start, end - start);
    const std::size_t at = authority.rfind(L'@');
    if (at != std::wstring_view::npos) authority = authority.substr(at + 1);
    return Lower(authority.substr(0, authority.find(L':')));
}

}  // namespace

std::optional<std::u16string> Win32SystemFacts::OperatingSystem() {
    const std::optional<std::wstring> kernel = KernelVersion();
    std::wstring text = RegistryText(L"ProductName");
    const std::wstring display = RegistryText(L"DisplayVersion");
    if (!display.empty()) text += (text.empty() ? L"" : L" ") + display;
    // Both tests of text run before the append, so the brackets pair up: "Name" becomes "Name
    // (1.2.3)", and an empty text becomes "Windows 1.2.3".
    if (kernel) text += (text.empty() ? L"Windows " : L" (") + *kernel + (text.empty() ? L"" : L")");
    const std::wstring wine = WineVersion();
    if (!wine.empty()) text += L", Wine " + wine;
    if (text.empty()) return std::nullopt;
    return FromWide(text);
}

std::optional<IntegrityRelation> Win32SystemFacts::IntegrityOf(WindowHandle window) {
    HWND other = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    DWORD processId = 0;
    if (!IsWindow(other) || GetWindowThreadProcessId(other, &processId) == 0 || processId == 0) return std::nullopt;
    const std::optional<DWORD> ours = IntegrityLevelOf(GetCurrentProcess());
    // The limited query right is enough to open the token and is granted for many processes that
    // refuse fuller access.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return std::nullopt;
    const std::optional<DWORD> theirs = IntegrityLevelOf(process);
    CloseHandle(process);
    if (!ours || !theirs) return std::nullopt;
    // A larger RID is a higher level: 0x3000 against our 0x2000 gives Higher.
    if (*theirs == *ours) return IntegrityRelation::Same;
    return *theirs > *ours ? IntegrityRelation::Higher : IntegrityRelation::Lower;
}

bool BypassesProxy(std::u16string_view host, std::u16string_view bypassList) {
    const std::wstring name = Lower(ToWide(host));
    const std::wstring list = Lower(ToWide(bypassList));
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find_first_of(L"; \t\r\n", start);
        if (end == std::wstring::npos) end = list.size();
        const std::wstring entry = list.substr(start, end - start);
        // "<local>" stands for names without a dot, so "server" passes and "server.lan" does not.
        // Two separators in a row, as in "a.lan; b.lan", produce an empty entry, which is skipped.
        if (entry == L"<local>" ? name.find(L'.') == std::wstring::npos : !entry.empty() && Matches(name, entry)) return true;
        start = end + 1;
    }
    return false;
}

std::optional<ProxyRoute> Win32SystemFacts::ProxyFor(std::u16string_view url) {
    // The order the HTTP client follows: an automatic configuration first,
    // then the Internet Options proxy with its bypass list, then WinHTTP's
    // own default.
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG user = {};
    if (WinHttpGetIEProxyConfigForCurrentUser(&user)) {
        // Stays empty when the user's settings name no proxy, and the lookup then goes on to
        // WinHTTP's default. A bypassed host does fill it, with a default ProxyRoute, so the
        // search ends there.
        std::optional<ProxyRoute> route;
        if (user.lpszAutoConfigUrl != nullptr && *user.lpszAutoConfigUrl != L'\0') {
            route = ProxyRoute{ProxyRoute::Kind::AutoConfig, WithoutUserInfo(FromWide(user.lpszAutoConfigUrl))};
        } else if (user.fAutoDetect) {
            route = ProxyRoute{ProxyRoute::Kind::AutoDetect, {}};
        } else if (user.lpszProxy != nullptr && *user.lpszProxy != L'\0') {
            const bool bypassed = user.lpszProxyBypass != nullptr &&
                                  BypassesProxy(FromWide(HostOf(ToWide(url))), FromWide(user.lpszProxyBypass));
            route = bypassed ? ProxyRoute{} : ProxyRoute{ProxyRoute::Kind::Named, WithoutUserInfo(FromWide(user.lpszProxy))};
        }
        // The caller owns these strings; they are freed only after the route has been built from
        // them, and before the return.
        for (LPWSTR text : {user.lpszProxy, user.lpszProxyBypass, user.lpszAutoConfigUrl}) {
            if (text != nullptr) GlobalFree(text);
        }
        if (route) return route;
    }
    WINHTTP_PROXY_INFO info = {};
    if (!WinHttpGetDefaultProxyConfiguration(&info)) return std::nullopt;
    // Remains the default route when no named proxy is set or the host is bypassed.
    ProxyRoute route;
    if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && info.lpszProxy != nullptr) {
        const bool bypassed = info.lpszProxyBypass != nullptr && BypassesProxy(FromWide(HostOf(ToWide(url))), FromWide(info.lpszProxyBypass));
        if (!bypassed) route = ProxyRoute{ProxyRoute::Kind::Named, WithoutUserInfo(FromWide(info.lpszProxy))};
    }
    if (info.lpszProxy != nullptr) GlobalFree(info.lpszProxy);
    if (info.lpszProxyBypass != nullptr) GlobalFree(info.lpszProxyBypass);
    return route;
}

}  // namespace platform::win32
