/*
 * Puts the distribution's name and the kernel's details into one line of text, and works out which
 * proxy the environment gives for an address. The proxy path cuts the address down to its bare
 * host, tests that host against the bypass list, and reads the proxy variables only when the list
 * lets it through. Variables come through a function pointer, so the same rules can run on values
 * from elsewhere than the process environment. Nothing is kept between calls.
 */
#include "platform/posix/system_facts.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/text.h"

namespace platform::posix {

namespace {

// PRETTY_NAME of os-release, without its quotes.
std::string DistributionName() {
    // The first file with such a line wins. A path that cannot be opened yields no lines, so the
    // loop moves on to the next one.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            std::string value = line.substr(12);
            // Quotes go only as a matching pair, and the size test keeps a value of one lone quote
            // from counting as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

const char* FromEnvironment(const char* name) { return std::getenv(name); }

std::string Lower(std::string text) {
    for (char& c : text) {
        // Only ASCII letters change, whatever the locale, so the bytes of other UTF-8 letters pass
        // through intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The host of an address, lower case, without user, port or path.
std::string HostOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    // The last "@" ends the user part, so one inside that part does no harm: "me@Host:8080/x"
    // gives "host".
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    // An IPv6 address has colons of its own and is cut at its bracket instead: "[::1]:80" gives
    // "::1".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return Lower(authority.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

// no_proxy as libcurl reads it: "*" for every host, else names (a leading
// "." allowed) that match the host or a domain it lies in.
bool Bypassed(const std::string& host, const char* noProxy) {
    if (noProxy == nullptr) return false;
    std::string list = Lower(noProxy);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name == "*") return true;
        if (!name.empty() && name.front() == '.') name.erase(name.begin());
        // The character before the matched tail must be a dot: "b.org" covers "a.b.org" but not
        // "ab.org". An empty entry, as between two commas, matches nothing.
        if (!name.empty() && (host == name || (host.size() > name.size() && host.compare(host.size() - name.size(), name.size(), name) == 0 &&
                                               host[host.size() - name.size() - 1] == '.'))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<std::u16string> PosixSystemFacts::OperatingSystem() {
    std::string text = DistributionName();
    utsname system{};
    if (uname(&system) == 0) {
        if (!text.empty()) text += ", ";
        text += std::string(system.sysname) + " " + system.release + " " + system.machine;
    }
    // Either source alone is enough; there is no value only when both gave nothing.
    if (text.empty()) return std::nullopt;
    return common::FromUtf8(text);
}

std::optional<ProxyRoute> PosixSystemFacts::ProxyFor(std::u16string_view url) { return CurlProxyFor(url, &FromEnvironment); }

ProxyRoute CurlProxyFor(std::u16string_view url, const char* (*variable)(const char* name)) {
    const std::string address = common::ToUtf8(url);
    const std::string lower = Lower(address);
    const char* noProxy = variable("no_proxy");
    // The upper-case name counts only when the lower-case one is unset. A no_proxy set to nothing
    // therefore still hides NO_PROXY.
    if (noProxy == nullptr) noProxy = variable("NO_PROXY");
    if (Bypassed(HostOf(address), noProxy)) return ProxyRoute{};
    const char* proxy = nullptr;
    if (lower.rfind("https:", 0) == 0) {
        proxy = variable("https_proxy");
        if (proxy == nullptr) proxy = variable("HTTPS_PROXY");
    } else {
        proxy = variable("http_proxy");  // never HTTP_PROXY: CGI programs get it from a request header
    }
    // From here on an empty value counts as unset, so an empty https_proxy skips HTTPS_PROXY but
    // still falls back to all_proxy.
    if (proxy == nullptr || *proxy == '\0') proxy = variable("all_proxy");
    if (proxy == nullptr || *proxy == '\0') proxy = variable("ALL_PROXY");
    if (proxy == nullptr || *proxy == '\0') return ProxyRoute{};
    return ProxyRoute{ProxyRoute::Kind::Named, WithoutUserInfo(common::FromUtf8(proxy))};
}

}  // namespace platform::posix
